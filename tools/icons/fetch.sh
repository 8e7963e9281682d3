#!/usr/bin/env bash
# Installs the icon source package (pinned in package-lock.json) into
# tools/icons/node_modules for extract_icons.py, with its licence beside it.
# Only the extractor needs it: the icons the game uses are committed under
# content/Icons. Idempotent.
set -euo pipefail
cd "$(dirname "$0")"
pkg=node_modules/@iconify-json/fluent-emoji-flat
if [ -f "$pkg/icons.json" ] && grep -q '"version": "1.2.6"' "$pkg/package.json"; then
  cp LICENSE-FluentEmojiFlat.txt "$pkg/LICENSE"
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "icons: npm is not installed; the icon extractor needs it (the game does not)" >&2
  exit 1
fi
npm ci --no-audit --no-fund --ignore-scripts
cp LICENSE-FluentEmojiFlat.txt "$pkg/LICENSE"
