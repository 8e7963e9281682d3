#!/usr/bin/env bash
# Sets up the machine; builds the suites labelled "threads" with
# ThreadSanitizer and runs them; then builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs every test (ctest prints the
# summary last).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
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
cmake --workflow --preset test
