#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer
# on) into build-fuzz/ and runs each for SECONDS (default 20), starting from its seed
# corpus in fuzz/corpus/<target>/, and prints how many inputs each one ran.
# A longer run, e.g. ten minutes per target:   ./scripts/fuzz.sh 600
# Usage: scripts/fuzz.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
dir=${2:-$root/build-fuzz}

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
      -DSORINDA_FUZZ=ON -DSORINDA_SANITIZE=ON -DSORINDA_TESTS=OFF -DSORINDA_BENCH=OFF \
      -DSORINDA_WERROR=ON >/dev/null
# fuzz/CMakeLists.txt holds the one list of the targets.
mapfile -t targets <"$dir/fuzz/targets.txt"
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"

# The settings targets write a file at every input: a memory file system keeps that fast.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=()
mkdir -p "$dir/fuzz-runs"
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the checked-in seeds stay as they are.
  work=$(mktemp -d "$dir/fuzz-runs/$target.XXXXXX")
  log="$work.log"
  case $target in
    settings_*) dict=$root/fuzz/settings.dict ;;
    conversions_fuzz | color_fuzz) dict=$root/fuzz/numbers.dict ;;
    *) dict= ;;
  esac
  if "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       ${dict:+-dict="$dict"} -artifact_prefix="$dir/fuzz-runs/$target-" \
       "$work" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed+=("$target")
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%-20s %-7s %s executions in %s s\n' "$target" "$status" "${runs:-?}" "$seconds"
  rm -rf "$work"
  if [ "$status" = ok ]; then rm -f "$log"; fi
done

if ((${#failed[@]})); then
  echo "Fuzz targets that failed: ${failed[*]} (inputs kept in $dir/fuzz-runs/)" >&2
  exit 1
fi
