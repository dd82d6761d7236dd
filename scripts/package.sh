#!/usr/bin/env bash
# Builds the release program into the folder given (default build-pkg/), makes the
# Debian package in its subfolder package/ and prints the package's path. Progress
# goes to standard error, so `deb=$(scripts/package.sh)` takes just the path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-pkg}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# -O2 as Debian builds its packages; g++ 12 at -O3 warns falsely (-Wrestrict) inside
# std::string's operator+.
cmake -S "$root" -B "$dir" -G Ninja -DSORINDA_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX=/usr -DSORINDA_TESTS=OFF -DSORINDA_BENCH=OFF >&2
cmake --build "$dir" --target sorinda -j "$(nproc)" >&2
rm -f "$dir"/package/sorinda_*.deb
cpack --config "$dir/CPackConfig.cmake" -G DEB -B "$dir/package" >&2
debs=("$dir"/package/sorinda_*.deb)
[ -f "${debs[0]}" ] || { echo "no package was made in $dir/package" >&2; exit 1; }
echo "${debs[0]}"
