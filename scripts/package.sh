#!/usr/bin/env bash
# Builds the release program into the folder given (default build-pkg/), makes the
# Debian package in its subfolder package/ and prints the package's path. Progress
# goes to standard error, so `deb=$(scripts/package.sh)` takes just the path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-pkg}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# Debian's build flags, hardening all on: -O2, the stack protector, fortified
# functions, and relocations read-only and bound at start (-O2 also because g++ 12
# at -O3 warns falsely, -Wrestrict, inside std::string's operator+). They map the
# current folder to "." in the debugging paths: the sources'.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$dir" -G Ninja -DSORINDA_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_PREFIX=/usr -DSORINDA_TESTS=OFF -DSORINDA_BENCH=OFF >&2
cmake --build "$dir" --target sorinda -j "$(nproc)" >&2
rm -f "$dir"/package/sorinda_*.deb
cpack --config "$dir/CPackConfig.cmake" -G DEB -B "$dir/package" >&2
debs=("$dir"/package/sorinda_*.deb)
[ -f "${debs[0]}" ] || { echo "no package was made in $dir/package" >&2; exit 1; }
echo "${debs[0]}"
