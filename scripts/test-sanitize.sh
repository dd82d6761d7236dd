#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into its own
# folder (default build-asan/) and runs the unit and window tests there; any report
# of either sanitizer, a leak included, fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-asan}

# Every report ends its test program with a failure; no leak is suppressed (Qt's and
# fontconfig's own allocations are all reachable at exit here, so none is reported).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

cmake -S "$root" -B "$dir" -G Ninja -DSORINDA_WERROR=ON -DSORINDA_SANITIZE=ON \
      -DSORINDA_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
# The end-to-end tests run the program under a real X server and belong to the main run.
ctest --test-dir "$dir" --output-on-failure -j 2 -LE e2e
