#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests, window tests on
# the offscreen platform and end-to-end tests of the real program under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j 2
