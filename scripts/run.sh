#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts Sorinda.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DSORINDA_WERROR=ON >/dev/null
cmake --build "$root/build" --target sorinda -j "$(nproc)"
exec "$root/build/src/app/sorinda"
