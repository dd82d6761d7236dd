#!/usr/bin/env bash
# The whole frame as a user feels it, measured black-box on the real program: CPU per
# drag movement and per zoom step (the program's and the X server's), the time from
# the last input until the program is idle, start-up to the first painted window, and
# peak RSS. Each scene runs on a fresh Xvfb with openbox; when KmPlot is installed
# (apt-get install kmplot) it runs the same scenes in turn with Sorinda, and the
# ratios are printed. A drag movement of Sorinda repaints twice (the horizontal, then
# the vertical scrollbar) and paints one frame, which Qt hands to the X server in
# several rectangles; movements are paced so that every one is handled alone, and
# the CPU of the whole drag is divided by the movements. Beside it stands the floor:
# the two repaints of a movement in-process, caches emptied first (redraw_bench's
# BM_TwoColdRedraws, CPU time, median of five).
#
# Usage: bench/frame_bench.sh [RUNS]      (default 3; RUNS runs of every scene)
# FRAME_BENCH_SCENES overrides the scenes, e.g. "1920x1080:781x764 3840x2160:max".
# FRAME_BENCH_BUILD is the build folder (default build-bench/), built with the
# package's flags (scripts/package.sh). FRAME_BENCH_BEFORE=SOURCE also builds another
# source tree (a git worktree of an earlier commit) the same way, in SOURCE/build-bench,
# and runs its program as "before", interleaved with ours in every scene.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
scenes=${FRAME_BENCH_SCENES:-"1920x1080:781x764 1920x1080:max 3840x2160:max"}

# build SOURCE FOLDER TARGET...: the package's build flags, from the source folder so
# that its debugging paths map as the package's do.
build() {
    local source=$1 folder=$2
    shift 2
    (cd "$source" && DEB_BUILD_MAINT_OPTIONS=hardening=+all cmake -S . -B "$folder" -G Ninja \
        -DSORINDA_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        -DSORINDA_TESTS=OFF >/dev/null && cmake --build "$folder" --target "$@" >/dev/null)
}

"$root/scripts/setup.sh"
build_folder=${FRAME_BENCH_BUILD:-$root/build-bench}
build "$root" "$build_folder" sorinda redraw_bench
names=(sorinda)
declare -A target=([sorinda]="$build_folder/src/app/sorinda")
if [ -n "${FRAME_BENCH_BEFORE:-}" ]; then
    before=$(cd "$FRAME_BENCH_BEFORE" && pwd)
    build "$before" "$before/build-bench" sorinda
    names+=(before)
    target[before]="$before/build-bench/src/app/sorinda"
fi
if command -v kmplot >/dev/null; then
    names+=(kmplot)
    target[kmplot]=$(command -v kmplot)
    # KmPlot takes its functions over D-Bus, on a session bus of the benchmark's own.
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
    bus_pid=${bus##*$'\n'}
    trap 'kill "$bus_pid" 2>/dev/null || true' EXIT
else
    echo "KmPlot is not installed (apt-get install kmplot): measuring Sorinda alone"
fi

results=$(mktemp)
for ((run = 1; run <= runs; run++)); do
    for scene in $scenes; do
        for name in "${names[@]}"; do
            kind=sorinda
            [ "$name" = kmplot ] && kind=kmplot
            echo "run $run/$runs: $name on ${scene%%:*}, surface ${scene#*:}" >&2
            bash "$root/bench/frame_scene.sh" "$kind" "${target[$name]}" "${scene%%:*}" "${scene#*:}" |
                sed "s|^$kind |$scene $name |" >>"$results"
        done
    done
done

# One Redraw, and the two cold ones of a movement, in-process at each surface size
# that Sorinda had: CPU time, median of five.
sizes=$(awk '$2 == "sorinda" && $3 == "surface" { print $4 }' "$results" | sort -u | paste -sd,)
REDRAW_BENCH_SIZES=$sizes QT_QPA_PLATFORM=offscreen "$build_folder/bench/redraw_bench" \
    --benchmark_filter="BM_(RenderGraph|TwoColdRedraws)/($(echo "$sizes" | sed 's/x/\//g; s/,/|/g'))(/|\$)" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"/ { gsub(/"/, "", $1); split($1, p, "[/_]"); print p[2], p[3] "x" p[4], $4 }' >"$results.redraw"

awk -v runs="$runs" '
    function median(list,    n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function range(list,    n, a, i, lo, hi) {
        n = split(list, a, " "); lo = hi = a[1]
        for (i = 2; i <= n; i++) { if (a[i] + 0 < lo + 0) lo = a[i]; if (a[i] + 0 > hi + 0) hi = a[i] }
        return lo "–" hi
    }
    FILENAME ~ /redraw$/ { bench[$1, $2] = $3; next }
    $3 == "surface" { surface[$1, $2] = $4; next }
    { values[$1, $2, $3] = values[$1, $2, $3] " " $4; seen[$1] = 1 }
    END {
        metrics = "drag_cpu_us drag_server_us drag_settle_ms zoom_cpu_us zoom_server_us zoom_settle_ms startup_ms peak_rss_kib"
        m = split(metrics, metric, " ")
        split("sorinda before kmplot", program, " ")
        printf "%-22s %-8s %-10s", "scene (screen:surface)", "program", "surface"
        for (i = 1; i <= m; i++) printf " %16s", metric[i]
        printf "\n"
        for (scene in seen) {
            for (p = 1; p <= 3; p++) {
                name = program[p]
                if (!((scene, name, "drag_cpu_us") in values)) continue
                printf "%-22s %-8s %-10s", scene, name, surface[scene, name]
                for (i = 1; i <= m; i++) printf " %16s", median(values[scene, name, metric[i]]) " (" range(values[scene, name, metric[i]]) ")"
                printf "\n"
            }
            s = median(values[scene, "sorinda", "drag_cpu_us"])
            size = surface[scene, "sorinda"]
            r = bench["RenderGraph", size]
            floor = bench["TwoColdRedraws", size]
            printf "  %s (%s): per movement %.0f µs (%s)", scene, size, s, range(values[scene, "sorinda", "drag_cpu_us"])
            if (floor > 0) printf ", floor (two cold Redraws) %.0f µs, movement ÷ floor %.2f", floor, s / floor
            if (r > 0) printf ", one cached Redraw %.0f µs", r
            printf "\n"
            if ((scene, "before", "drag_cpu_us") in values) {
                b = median(values[scene, "before", "drag_cpu_us"])
                printf "  %s: before %.0f µs (%s), movement ÷ floor %.2f; before ÷ now %.2f×\n", scene, b,
                    range(values[scene, "before", "drag_cpu_us"]), (floor > 0 ? b / floor : 0), b / s
            }
            if ((scene, "kmplot", "drag_cpu_us") in values) {
                k = median(values[scene, "kmplot", "drag_cpu_us"])
                printf "  %s: KmPlot %.0f µs (%s); KmPlot / Sorinda: drag movement %.1f×", scene, k,
                    range(values[scene, "kmplot", "drag_cpu_us"]), k / s
                if ((scene, "before", "drag_cpu_us") in values) printf " (before: %.1f×)", k / b
                printf ", zoom step %.1f×, start-up %.1f×, peak RSS %.1f×\n",
                    median(values[scene, "kmplot", "zoom_cpu_us"]) / median(values[scene, "sorinda", "zoom_cpu_us"]),
                    median(values[scene, "kmplot", "startup_ms"]) / median(values[scene, "sorinda", "startup_ms"]),
                    median(values[scene, "kmplot", "peak_rss_kib"]) / median(values[scene, "sorinda", "peak_rss_kib"])
            }
        }
        printf "Medians of %d runs (range in brackets); CPU in µs per movement or zoom step.\n", runs
    }' "$results.redraw" "$results"
rm -f "$results" "$results.redraw"
