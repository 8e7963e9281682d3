#!/usr/bin/env bash
# Installs every Debian package Glintora needs to build, run and test.
# Idempotent: when everything is present it only asks dpkg and exits.
set -euo pipefail

PACKAGES=(
  # toolchain and test frameworks
  build-essential cmake ninja-build pkg-config clang-format python3
  lld  # the sanitizer builds link with it: their test programs are large
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing (libFuzzer) and the test certificates of the server client
  clang libclang-rt-14-dev openssl
  # platform: window, input, audio, text, images
  libsdl2-dev libsdl2-ttf-dev libfreetype-dev libpng-dev libfontconfig-dev
  # Ogg Vorbis: the sound synthesiser's encoder (tools/synth), the engine's decoder
  libvorbis-dev libogg-dev
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  libthai-dev  # Thai word breaking for text wrapping
  librsvg2-dev  # vector icons rasterised at the size they are shown
  # networking, compression, crypto, data formats
  libcurl4-openssl-dev zlib1g-dev libssl-dev nlohmann-json3-dev libsqlite3-dev
  libpcre2-dev libcpp-httplib-dev
  # interop peer for the save-file format
  mono-mcs mono-runtime
  # time zone data for local dates (and the tests that switch TZ)
  tzdata
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The vector icon source for tools/icons/extract_icons.py (npm, pinned); the
# game itself reads only the extracted icons under content/Icons.
icon_source() {
  "$(dirname "$0")/icons/fetch.sh" ||
    echo "setup: icon source not installed (only tools/icons/extract_icons.py needs it)" >&2
}

if [ ${#missing[@]} -eq 0 ]; then
  icon_source
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
icon_source
