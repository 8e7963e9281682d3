#!/usr/bin/env bash
# Sets up the machine; builds the suites labelled "threads" with
# ThreadSanitizer and runs them; a short fuzz run; then builds everything
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# the solver bot over every shipped screen included (ctest prints the
# summary last).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# The engine's folders include only the folders below them (engine/layers.txt).
mkdir -p build
python3 tools/engine_layers.py > build/engine-layers.txt || { cat build/engine-layers.txt; exit 1; }
# ThreadSanitizer: only the thread suites, to keep the run short.
cmake --preset tsan
cmake --build --preset tsan --target glintora_threads_tests
# ThreadSanitizer needs a fixed address-space layout on kernels with high ASLR
# entropy; disable randomisation where the sandbox allows it.
if setarch "$(uname -m)" -R true 2>/dev/null; then
  setarch "$(uname -m)" -R ctest --preset tsan
else
  ctest --preset tsan
fi
# libFuzzer (clang): a short run of the server client's reply and save-blob
# readers over their seed corpus; findings land in build/fuzz/.
cmake --preset fuzz
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus-server-reply
build/fuzz/tests/fuzz/fuzz_server_reply -max_total_time=10 -timeout=5 -rss_limit_mb=2048 \
  -artifact_prefix=build/fuzz/ build/fuzz/corpus-server-reply tests/fuzz/corpus
# Every suite under AddressSanitizer and UndefinedBehaviorSanitizer, the
# solver bot over every shipped screen included (label "solver"); last, so
# its summary is what the run ends with.
cmake --workflow --preset test
