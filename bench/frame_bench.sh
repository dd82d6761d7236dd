#!/usr/bin/env bash
# The whole frame as a user feels it, measured black-box on the real program: CPU per
# drag movement and per zoom step (the program's and the X server's), the time from
# the last input until the program is idle, start-up to the first painted window, and
# peak RSS. Each scene runs on a fresh Xvfb with openbox; when KmPlot is installed
# (apt-get install kmplot) it runs the same scenes in turn with Sorinda, and the
# ratios are printed. A drag movement of Sorinda repaints twice (the horizontal, then
# the vertical scrollbar) and paints one frame; movements are paced so that every one
# is handled alone, so a movement is a painted frame for both programs.
#
# Usage: bench/frame_bench.sh [RUNS]      (default 3; RUNS runs of every scene)
# FRAME_BENCH_SCENES overrides the scenes, e.g. "1920x1080:781x764 3840x2160:max".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
scenes=${FRAME_BENCH_SCENES:-"1920x1080:781x764 1920x1080:max 1920x1200:max 3840x2160:max"}

"$root/scripts/setup.sh"
build="$root/build-bench"
"$root/scripts/build.sh" "$build" -DSORINDA_TESTS=OFF >/dev/null
program="$build/src/app/sorinda"

names=(sorinda)
if command -v kmplot >/dev/null; then
    names+=(kmplot)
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
            target=$program
            [ "$name" = kmplot ] && target=$(command -v kmplot)
            echo "run $run/$runs: $name on ${scene%%:*}, surface ${scene#*:}" >&2
            bash "$root/bench/frame_scene.sh" "$name" "$target" "${scene%%:*}" "${scene#*:}" |
                sed "s|^|$scene |" >>"$results"
        done
    done
done

# One Redraw in-process at each surface size that Sorinda had, for the frame's share.
sizes=$(awk '$2 == "sorinda" && $3 == "surface" { print $4 }' "$results" | sort -u | paste -sd,)
REDRAW_BENCH_SIZES=$sizes QT_QPA_PLATFORM=offscreen "$build/bench/redraw_bench" \
    --benchmark_filter="BM_RenderGraph/($(echo "$sizes" | sed 's/x/\//g; s/,/|/g'))\$" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"/ { gsub(/"/, "", $1); split($1, p, "[/_]"); print p[3] "x" p[4], $3 }' >"$results.redraw"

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
    FILENAME ~ /redraw$/ { redraw[$1] = $2; next }
    $3 == "surface" { surface[$1, $2] = $4; next }
    { values[$1, $2, $3] = values[$1, $2, $3] " " $4; seen[$1] = 1 }
    END {
        metrics = "drag_cpu_us drag_server_us drag_settle_ms zoom_cpu_us zoom_server_us zoom_settle_ms startup_ms peak_rss_kib"
        m = split(metrics, metric, " ")
        printf "%-22s %-8s %-10s", "scene (screen:surface)", "program", "surface"
        for (i = 1; i <= m; i++) printf " %16s", metric[i]
        printf "\n"
        for (scene in seen) {
            for (p = 1; p <= 2; p++) {
                name = p == 1 ? "sorinda" : "kmplot"
                if (!((scene, name, "drag_cpu_us") in values)) continue
                printf "%-22s %-8s %-10s", scene, name, surface[scene, name]
                for (i = 1; i <= m; i++) printf " %16s", median(values[scene, name, metric[i]]) " (" range(values[scene, name, metric[i]]) ")"
                printf "\n"
            }
            s = median(values[scene, "sorinda", "drag_cpu_us"])
            r = redraw[surface[scene, "sorinda"]]
            if (r > 0) printf "  %s: a drag frame of Sorinda is %.1f Redraws (one Redraw %.0f µs)\n", scene, s / r, r
            if ((scene, "kmplot", "drag_cpu_us") in values) {
                printf "  %s: KmPlot / Sorinda: drag frame %.1f×, zoom step %.1f×, start-up %.1f×, peak RSS %.1f×\n", scene,
                    median(values[scene, "kmplot", "drag_cpu_us"]) / s,
                    median(values[scene, "kmplot", "zoom_cpu_us"]) / median(values[scene, "sorinda", "zoom_cpu_us"]),
                    median(values[scene, "kmplot", "startup_ms"]) / median(values[scene, "sorinda", "startup_ms"]),
                    median(values[scene, "kmplot", "peak_rss_kib"]) / median(values[scene, "sorinda", "peak_rss_kib"])
            }
        }
        printf "Medians of %d runs (range in brackets); CPU in µs per movement or zoom step.\n", runs
    }' "$results.redraw" "$results"
rm -f "$results" "$results.redraw"
