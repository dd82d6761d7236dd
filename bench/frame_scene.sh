#!/usr/bin/env bash
# One scene of the frame benchmark: one program on a fresh X server with openbox,
# ten functions (five parabolas, five lines), a drag of 300 pointer movements and
# 15 zoom steps. Prints "NAME METRIC VALUE" lines; frame_bench.sh runs the scenes.
#
# Usage: frame_scene.sh sorinda PROGRAM SCREEN SIZE
#        frame_scene.sh kmplot  kmplot  SCREEN SIZE
# SCREEN is the screen's size (1920x1080); SIZE is the drawing surface's size in
# pixels (781x764), or "max" for a window that fills the work area. With
# FRAME_BENCH_PERF=FILE the drag is profiled with perf into FILE.
source "$(dirname "$0")/../tests/e2e/lib.sh"
name=$1 program=$2 screen=$3 size=$4

MOVES=300
PACE=${FRAME_BENCH_PACE:-0.05}  # seconds between movements: every one is handled alone

# account PID: counts the process's CPU from now on in a cpuacct control group of its
# own, which keeps the time of threads that have ended (Qt's pooled painting threads
# end after 30 s idle); without one, /proc's counts in clock ticks are used.
CGROUPS=/sys/fs/cgroup/cpuacct
declare -A GROUP
account() {
    local group="$CGROUPS/sorinda-bench-$$-$1"
    if mkdir "$group" 2>/dev/null; then
        e2e_on_exit release_group "$group"
        echo "$1" >"$group/cgroup.procs" 2>/dev/null && GROUP[$1]=$group
    fi
}

# Ends what is left in a control group and removes it.
release_group() {
    local pids
    pids=$(cat "$1/cgroup.procs" 2>/dev/null)
    [ -z "$pids" ] || kill $pids 2>/dev/null
    group_empty() { [ -z "$(cat "$1/cgroup.procs" 2>/dev/null)" ]; }
    e2e_wait_until 5 group_empty "$1" || true
    rmdir "$1" 2>/dev/null || true
}

# Nanoseconds of CPU the process has used (since account, or in all).
cpu_ns() {
    if [ -n "${GROUP[$1]:-}" ]; then
        local used
        read -r used <"${GROUP[$1]}/cpuacct.usage"
        echo "$used"
    else
        awk -v tick="$(getconf CLK_TCK)" '{ printf "%d\n", ($14 + $15) * 1000000000 / tick }' /proc/"$1"/stat
    fi
}

now_ns() { date +%s%N; }

# wait_idle PID: waits until the process has used no CPU for 200 ms and prints the
# time it last used some, in nanoseconds since the epoch.
wait_idle() {
    local last changed current
    last=$(cpu_ns "$1")
    changed=$(now_ns)
    while (($(now_ns) - changed < 200000000)); do
        sleep 0.005
        current=$(cpu_ns "$1")
        if [ "$current" != "$last" ]; then
            last=$current
            changed=$(now_ns)
        fi
    done
    echo "$changed"
}

peak_rss_kib() { awk '/^VmHWM:/ { print $2 }' /proc/"$1"/status; }

report() { echo "$name $1 $2"; }

E2E_SCREEN=$screen e2e_start_xvfb
xvfb_pid=${E2E_PIDS[0]}
account "$xvfb_pid"
read -r work_x work_y work_w work_h <<<"$(e2e_work_area)"

# Starts the program and sets PID and WINDOW; reports the time from the start until
# the window is on the screen and the program has gone idle after painting it.
start_program() {
    local started mapped_at="" idle
    mkdir -p "$E2E_TMP/home" "$E2E_TMP/app"
    started=$(now_ns)
    if [ "$name" = sorinda ]; then
        e2e_ini "$E2E_TMP/app/sorinda.INI" 0x00FFFFFF
        cp "$program" "$E2E_TMP/app/sorinda"
        (cd "$E2E_TMP/app" && HOME="$E2E_TMP/home" exec ./sorinda) >"$E2E_TMP/program.log" 2>&1 &
    else
        HOME="$E2E_TMP/home" "$program" >"$E2E_TMP/program.log" 2>&1 &
    fi
    PID=$!
    account "$PID"
    E2E_PIDS+=("$PID")
    E2E_PROGRAM_PID=$PID
    while [ -z "$mapped_at" ]; do
        e2e_program_running || fail "$name ended at its start"
        WINDOW=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -n1 || true)
        [ -n "$WINDOW" ] && mapped_at=$(now_ns)
        (($(now_ns) - started < 30000000000)) || fail "$name showed no window"
    done
    idle=$(wait_idle "$PID")
    report startup_ms "$(((idle - started) / 1000000))"
}

# Ten functions in the program's own way: the rows typed as a user types them, or
# KmPlot's D-Bus interface.
enter_functions() {
    if [ "$name" = sorinda ]; then
        E2E_WINDOW=$WINDOW
        e2e_wait_until 10 e2e_has_focus "$WINDOW" || fail "no keyboard focus"
        local HEIGHT
        eval "$(xdotool getwindowgeometry --shell "$WINDOW" | grep -E '^HEIGHT=')"
        E2E_MENU_HEIGHT=$((HEIGHT - 534))
        local row a
        row=1
        for a in 0.5 1 -2 0.1 3; do
            e2e_enter $row A "$a"
            row=$((row + 1))
        done
        local line
        for line in "1 0" "-0.5 2" "2 -1" "0.2 3" "-3 1"; do
            e2e_panel_click "$(e2e_degree1_point $row)"
            e2e_enter $row A "${line% *}"
            e2e_enter $row B "${line#* }"
            row=$((row + 1))
        done
        # Leaving the last box repaints; "再描画" then takes the focus, so that no
        # caret blinks while the program is measured.
        e2e_panel_click "60 501"
    else
        local service="org.kde.kmplot-$PID" n=0 f
        e2e_wait_until 20 dbus-send --session --dest="$service" --print-reply /parser \
            org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 || fail "KmPlot has no D-Bus interface"
        for f in "0.5x^2" "x^2" "-2x^2" "0.1x^2" "3x^2" "x" "-0.5x+2" "2x-1" "0.2x+3" "-3x+1"; do
            n=$((n + 1))
            dbus-send --session --dest="$service" --print-reply /parser \
                org.kde.kmplot.Parser.addFunction string:"f$n(x)=$f" string:"" >/dev/null
        done
    fi
}

# Gives the window the size the scene asks for and sets SURFACE_W and SURFACE_H. Our
# surface is the client area less the right panel, the left margin, a scrollbar,
# the bevel and the status bar; KmPlot's plot is its client area less its function
# panel on the left and its menu, tool and status bars.
size_window() {
    local left right top bottom chrome_w chrome_h client_w client_h
    read -r left right top bottom <<<"$(e2e_frame_extents "$WINDOW")"
    if [ "$name" = sorinda ]; then
        chrome_w=$((212 + 8 + 16 + 4))
        chrome_h=$((E2E_MENU_HEIGHT + 16 + 4 + 19))
    else
        chrome_w=440
        chrome_h=86
    fi
    if [ "$size" = max ]; then
        client_w=$((work_w - left - right))
        client_h=$((work_h - top - bottom))
    else
        client_w=$((${size%x*} + chrome_w))
        client_h=$((${size#*x} + chrome_h))
    fi
    xdotool windowmove "$WINDOW" "$((work_x + left))" "$((work_y + top))"
    xdotool windowsize "$WINDOW" "$client_w" "$client_h"
    SURFACE_W=$((client_w - chrome_w))
    SURFACE_H=$((client_h - chrome_h))
    wait_idle "$PID" >/dev/null
    report surface "${SURFACE_W}x$SURFACE_H"
}

# measure LABEL COMMAND...: runs the command and reports the program's and the X
# server's CPU per step (of $steps) and the time from its end until the program is idle.
measure() {
    local label=$1 program_before server_before ended idle
    shift
    program_before=$(cpu_ns "$PID")
    server_before=$(cpu_ns "$xvfb_pid")
    "$@"
    ended=$(now_ns)
    idle=$(wait_idle "$PID")
    report "${label}_cpu_us" "$((($(cpu_ns "$PID") - program_before) / steps / 1000))"
    report "${label}_server_us" "$((($(cpu_ns "$xvfb_pid") - server_before) / steps / 1000))"
    report "${label}_settle_ms" "$(((idle > ended ? idle - ended : 0) / 1000000))"
}

# A drag of $MOVES movements, one every $PACE seconds, from the middle of the
# surface: back and forth along the diagonal, 15 steps each way, each step at least a
# hundredth of the surface in both directions, so that every movement pans the view.
drag() {
    local dx=$(((SURFACE_W + 99) / 100)) dy=$(((SURFACE_H + 99) / 100)) moves=() i
    for ((i = 0; i < MOVES; i++)); do
        if (((i / 15) % 2 == 0)); then
            moves+=(mousemove_relative -- "$dx" "$dy" sleep "$PACE")
        else
            moves+=(mousemove_relative -- "-$dx" "-$dy" sleep "$PACE")
        fi
    done
    xdotool "${moves[@]}"
}

# A point of the surface that no curve crosses, so that KmPlot pans instead of tracing.
start_point() {
    local x y
    read -r x y _ <<<"$(e2e_client_geometry "$WINDOW")"
    if [ "$name" = sorinda ]; then
        echo "$((x + 8 + 2 + SURFACE_W / 2)) $((y + E2E_MENU_HEIGHT + 2 + SURFACE_H / 2))"
    else
        echo "$((x + 440 + SURFACE_W * 7 / 8)) $((y + 60 + SURFACE_H * 7 / 8))"
    fi
}

# Zooms in 15 steps: our "拡大(&B)" by its key; KmPlot's "Zoom In" (Ctrl+1) waits
# for a click on the plot, given at the plot's middle.
zoom() {
    local actions=() i
    for ((i = 0; i < 15; i++)); do
        if [ "$name" = sorinda ]; then
            actions+=(key alt+b sleep "$PACE")
        else
            actions+=(key ctrl+1 mousemove "$px" "$py" click 1 sleep "$PACE")
        fi
    done
    xdotool "${actions[@]}"
}

start_program
enter_functions
size_window
read -r px py <<<"$(start_point)"
xdotool mousemove "$px" "$py"
wait_idle "$PID" >/dev/null
xdotool mousedown 1
if [ -n "${FRAME_BENCH_PERF:-}" ]; then
    # The drag's profile, for perf report -i FILE.
    perf record -q ${FRAME_BENCH_PERF_ARGS:--g -F 2000} -o "$FRAME_BENCH_PERF" -p "$PID" 2>/dev/null &
    perf_pid=$!
    sleep 0.5
fi
if [ -n "${FRAME_BENCH_STRACE:-}" ]; then
    strace -f -c -o "$FRAME_BENCH_STRACE" -p "$PID" 2>/dev/null &
    strace_pid=$!
    sleep 0.5
fi
steps=$MOVES measure drag drag
if [ -n "${FRAME_BENCH_PERF:-}" ]; then
    kill -INT "$perf_pid"
    wait "$perf_pid" || true
fi
if [ -n "${FRAME_BENCH_STRACE:-}" ]; then
    kill -INT "$strace_pid"
    wait "$strace_pid" || true
fi
xdotool mouseup 1
wait_idle "$PID" >/dev/null
px=$((px - SURFACE_W * 3 / 8)) py=$((py - SURFACE_H * 3 / 8))
[ "$name" = kmplot ] || xdotool mousemove "$px" "$py"
steps=15 measure zoom zoom
report peak_rss_kib "$(peak_rss_kib "$PID")"
e2e_screenshot "$E2E_TMP/end.png"
[ -z "${FRAME_BENCH_SHOTS:-}" ] || cp "$E2E_TMP/end.png" "$FRAME_BENCH_SHOTS/$name-$screen-$size.png"
