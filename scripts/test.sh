#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a short run of every fuzz
# target, the unit and window tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and then the unit tests, window tests on the offscreen
# platform and end-to-end tests of the real program under Xvfb (clipboard, print
# spooler, the installed package).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

"$root/scripts/fuzz.sh" 20
"$root/scripts/test-sanitize.sh" "$root/build-asan"

"$root/scripts/build.sh" "$root/build"
SORINDA_DEB=$("$root/scripts/package.sh" "$root/build-pkg")
export SORINDA_DEB
ctest --test-dir "$root/build" --output-on-failure -j 2
