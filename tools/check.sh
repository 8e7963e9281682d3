#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (ctest prints the summary);
# then builds the suites labelled "threads" with ThreadSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --workflow --preset test
# ThreadSanitizer: only the thread suites, to keep the run short.
cmake --preset tsan
cmake --build --preset tsan --target glintora_threads_tests
ctest --preset tsan
