#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests, window tests on
# the offscreen platform, end-to-end tests of the real program under Xvfb (clipboard,
# print spooler, the installed package), the same unit and window tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of every fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

"$root/scripts/build.sh" "$root/build"
SORINDA_DEB=$("$root/scripts/package.sh" "$root/build-pkg")
export SORINDA_DEB
ctest --test-dir "$root/build" --output-on-failure -j 2

"$root/scripts/test-sanitize.sh" "$root/build-asan"
"$root/scripts/fuzz.sh" 20
