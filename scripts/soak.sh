#!/usr/bin/env bash
# Soak run: drives the real program in its own Xvfb with openbox for a while with random
# clicks, double clicks, drags, scrollbar holds, typing, keys, zooms, resizes, menu commands
# and keyboard commands given while a mouse button is held, and reports
# a crash or a hang together with the seed that replays it. Not part of the test run.
#
# Usage: scripts/soak.sh [-t SECONDS] [-s SEED] [-o DIR] [PROGRAM]
#   -t  how long to run (default 60)
#   -s  the seed (default: taken from the clock and printed)
#   -o  folder for a failure's action log, screenshots and program output (default: a new
#       folder under /tmp)
#   PROGRAM defaults to build/src/app/sorinda, which is built first when it is missing.
# Exit status: 0 nothing found, 1 a crash or a hang (details printed), 2 could not run.
#
# A seed replays the same sequence of choices: every step draws the same count of random
# numbers, whatever the program does. The program's timing is not replayed, so a box that
# opens a moment later can make a replay take a different turn.
#
# Row 3 starts as y = 1x + abc, so every redraw raises an error box until the row changes.
# The program is never closed: the menu bar is clicked only on its other commands, no key
# that closes a window is sent, and clicks stay inside the client area. Any end of the
# program is therefore a crash. A hang is a clipboard request that gets no answer: the
# program owns the clipboard from its first copy on and answers while its event loop runs,
# modal boxes included. Boxes that keep coming back however often they are answered count
# as a hang too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

seconds=60
seed=$(($(date +%s%N) % 1000000))
outdir=""

usage() {
    echo "usage: $0 [-t SECONDS] [-s SEED] [-o DIR] [PROGRAM]" >&2
    exit 2
}

die() {
    echo "soak: $*" >&2
    exit 2
}

# A failure to set up is a crash when the program has ended.
setup_failed() {
    check_running
    die "$@"
}

while getopts t:s:o: opt; do
    case $opt in
    t) seconds=$OPTARG ;;
    s) seed=$OPTARG ;;
    o) outdir=$OPTARG ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage
[[ $seconds =~ ^[0-9]+$ && $seed =~ ^[0-9]{1,9}$ ]] || usage
program=${1:-$root/build/src/app/sorinda}
if [ $# -eq 0 ] && [ ! -x "$program" ]; then "$root/scripts/build.sh"; fi
[ -x "$program" ] || die "no program at $program"
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
for tool in Xvfb openbox xdotool xprop xclip import; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done

# The main window's design, in pixels of its client area (see LayoutClient).
readonly CLIENT_HEIGHT=534 RIGHT_PANEL=212 LEFT_PANEL=8 STATUS_BAR=19 SCROLLBAR=16 BEVEL=2
# Centres of the menu items on the menu bar, measured with the fonts the program uses;
# "終了(&X)" lies left of all of them.
readonly MENU_OPTIONS=99 MENU_COPY=212 MENU_PRINT=311 MENU_BIG=365 MENU_SMALL=419
# Narrower than this, the menu bar wraps and its items move.
readonly MENU_ONE_LINE=460
readonly PROBE_EVERY=3
# Steps in a row that find a box open before the boxes are all answered with Return for a
# number of rounds to see whether they keep coming back.
readonly BOX_STORM=25 RETURN_ROUNDS=30

texts=("0.5" "-2" "1e3" "abc" "1/2" "" "0" "-0.001" "3.4028235e38" "1e39" "-1e-46" "1e4000"
    "nan" "inf" "-" "." "1.2.3" "0x1A" " 7 " "1,5" "１２" "あいう" "二分の一" "−３" "ｘ＋１")
# No Alt alone (it selects "終了(&X)" for the next Return) and no Alt+F4.
keys=(Return KP_Enter Tab shift+Tab Escape BackSpace Delete space Up Down Left Right Home End
    Page_Up Page_Down ctrl+a ctrl+c ctrl+v ctrl+x ctrl+z Menu shift+F10 F1)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sorinda-soak.XXXXXX")
log=$tmp/actions.log
: >"$log"
pids=() # processes to stop on exit, the last started first
im_pid=""
actions=0
answered=0
box_streak=0
probes=0

stop_process() {
    kill "$1" 2>/dev/null || return 0
    local i
    for ((i = 0; i < 50; i++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

cleanup() {
    local status=$? i
    set +e
    # Mozc's server outlives fcitx5, which started it.
    [ -z "$im_pid" ] || for i in $(pgrep -P "$im_pid" -x mozc_server); do stop_process "$i"; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_process "${pids[i]}"; done
    rm -rf "$tmp"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# wait_until SECONDS COMMAND...: polls the command every 0.1 s until it succeeds.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Input goes through here: a failed command (a box that closed meanwhile) is no error.
xdo() { timeout 10 xdotool "$@" >/dev/null 2>&1 || true; }

note() { printf '%d\t%s\n' "$actions" "$*" >>"$log"; }

# Sets width and height to the size of window $1 (default: the main window).
measure() {
    local out
    out=$(timeout 5 xdotool getwindowgeometry --shell "${1:-$main}" 2>/dev/null) || return 1
    [[ $out =~ WIDTH=([0-9]+).*HEIGHT=([0-9]+) ]] || return 1
    width=${BASH_REMATCH[1]}
    height=${BASH_REMATCH[2]}
    ((width > 0 && height > 0))
}

# The program's visible windows other than the main window, one id a line. Error boxes
# have the main window's title, so only the id tells them apart.
boxes() {
    local found="" i
    # The main window is always among them; none at all means a window vanished while the
    # search walked the tree, and xdotool gave up.
    for ((i = 0; i < 3; i++)); do
        found=$(timeout 5 xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null) || true
        [ -z "$found" ] || break
    done
    grep -vx "$main" <<<"$found" || true
}

# find_window SECONDS TITLE: waits for a visible window of that title and prints its id.
find_window() {
    local i found
    for ((i = 0; i < $1 * 10; i++)); do
        found=$(timeout 5 xdotool search --onlyvisible --name "^$2\$" 2>/dev/null |
            head -n1) || true
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

no_box() { [ -z "$(boxes)" ]; }

some_box() { [ -n "$(boxes)" ]; }

wm_running() { timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

probe() { timeout 10 xclip -selection clipboard -t TARGETS -o >/dev/null 2>"$tmp/probe.err"; }

program_running() { kill -0 "$app_pid" 2>/dev/null; }

# report KIND TEXT...: keeps the evidence and ends the run.
report() {
    local dir=$outdir
    if [ -n "$dir" ]; then
        mkdir -p "$dir"
    else
        dir=$(mktemp -d /tmp/sorinda-soak-report.XXXXXX)
    fi
    local kept=("soak-$seed.log" "soak-$seed-program.log")
    cp "$log" "$dir/soak-$seed.log"
    cp "$tmp/program.log" "$dir/soak-$seed-program.log"
    if timeout 30 import -window root "$dir/soak-$seed.png" 2>/dev/null; then
        kept+=("soak-$seed.png")
    fi
    if [ -f "$tmp/earlier.png" ]; then
        cp "$tmp/earlier.png" "$dir/soak-$seed-earlier.png"
        kept+=("soak-$seed-earlier.png")
    fi
    if [ "$1" = HANG ] && program_running && command -v gdb >/dev/null; then
        timeout 60 gdb -p "$app_pid" -batch -ex 'thread apply all bt' \
            >"$dir/soak-$seed-stack.txt" 2>&1 || true
        kept+=("soak-$seed-stack.txt")
    fi
    echo "soak: $1 after $actions actions, seed $seed: ${*:2}"
    echo "replay: $0 -s $seed -t $seconds $program"
    echo "last actions:"
    tail -n 20 "$log"
    echo "kept in $dir: ${kept[*]}"
    exit 1
}

check_running() {
    program_running && return 0
    wait_until 10 test -s "$tmp/app.status" || report CRASH "the program ended"
    local status
    status=$(cat "$tmp/app.status")
    if ((status > 128)); then
        report CRASH "the program ended on signal $(kill -l $((status - 128)))"
    fi
    report CRASH "the program ended with exit status $status"
}

# Every fourth answered probe also keeps the screen, to show with a crash what came
# before it.
check_answers() {
    if probe; then
        probes=$((probes + 1))
        if ((probes % 4 == 1)); then
            timeout 30 import -window root "$tmp/earlier.png" 2>/dev/null || true
        fi
        return 0
    fi
    check_running
    if grep -q . "$tmp/probe.err"; then
        report HANG "no answer to a clipboard request: $(head -n1 "$tmp/probe.err")"
    fi
    report HANG "no answer to a clipboard request within 10 s"
}

# fill X Y TEXT: clicks the entry box at (X, Y) and types TEXT, on the keypad when the
# input assist is on.
fill() {
    xdo mousemove --window "$main" "$1" "$2" click 1
    if ((assist)); then
        local keypad
        keypad=$(find_window 10 'Input Assist') ||
            setup_failed "no keypad after a click on an entry box"
        xdo windowactivate --sync "$keypad" type -- "$3"
        xdo key Return
        wait_until 10 no_box || setup_failed "the keypad did not close on Return"
    else
        xdo type -- "$3"
    fi
}

# The places of the controls for the window's present size; the spans that random offsets
# fall in are at least 1.
layout() {
    panel_x=$((width - RIGHT_PANEL))
    main_width=$((panel_x > LEFT_PANEL ? panel_x - LEFT_PANEL : 0))
    graph_width=$((main_width > SCROLLBAR ? main_width - SCROLLBAR : 0))
    graph_height=$((height - menubar - STATUS_BAR - SCROLLBAR))
    ((graph_height > 0)) || graph_height=0
    image_width=$((graph_width > 2 * BEVEL ? graph_width - 2 * BEVEL : 1))
    image_height=$((graph_height > 2 * BEVEL ? graph_height - 2 * BEVEL : 1))
    trough_width=$((main_width > 2 * SCROLLBAR ? main_width - 2 * SCROLLBAR : 1))
    trough_height=$((graph_height > 2 * SCROLLBAR ? graph_height - 2 * SCROLLBAR : 1))
}

# click X Y BUTTON COUNT WHAT: clicks inside the client area below the menu bar.
click() {
    local x=$1 y=$2
    ((x < width)) || x=$((width - 1))
    ((x >= 0)) || x=0
    ((y < height)) || y=$((height - 1))
    ((y >= menubar)) || y=$menubar
    xdo mousemove --window "$main" "$x" "$y" click --repeat "$4" --delay 80 "$3"
    note "$5: button $3 x$4 at ($x, $y)"
}

key() {
    xdo key "$1"
    note "key $1"
}

# menu_item X NAME KEY: clicks the item at X on the menu bar, or presses its key when the
# menu bar has wrapped.
menu_item() {
    if ((width >= MENU_ONE_LINE)); then
        xdo mousemove --window "$main" "$1" $((menubar / 2)) click 1
        note "menu bar: click on $2 at x $1"
    else
        key "$3"
    fi
}

# Answers the topmost box, the last one listed: boxes below it are blocked until it closes.
answer_box() {
    local box=${open[-1]} name
    if ! name=$(timeout 5 xdotool getwindowname "$box" 2>/dev/null) || ! measure "$box"; then
        note "box $box closed before its answer"
        return
    fi
    answered=$((answered + 1))
    case $((d[1] % 4)) in
    0)
        xdo windowactivate "$box" sleep 0.1 key Return
        note "box '$name': Return"
        ;;
    1)
        xdo windowactivate "$box" sleep 0.1 key Escape
        note "box '$name': Escape"
        ;;
    2)
        # Where a message box has its OK button.
        xdo mousemove --window "$box" $((width - 50)) $((height - 22)) click 1
        note "box '$name': click at the bottom-right button ($((width - 50)), $((height - 22)))"
        ;;
    3)
        xdo mousemove --window "$box" $((d[3] % width)) $((d[4] % height)) click 1
        note "box '$name': click at ($((d[3] % width)), $((d[4] % height)))"
        ;;
    esac
}

type_into_box() {
    local row=$((d[2] % 10)) name=A x text how=""
    if ((d[3] % 2)); then
        name=B
        x=$((panel_x + 149 + d[4] % 40))
    else
        x=$((panel_x + 63 + d[4] % 50))
    fi
    case $((d[6] % 8)) in
    0) text=$(printf '%*s' $((30 + d[7] % 170)) '' | tr ' ' 9) ;;
    1) text=1e$(printf '%*s' $((10 + d[7] % 90)) '' | tr ' ' 9) ;;
    2) text=$(printf 'グラフ%.0s' $(seq $((5 + d[7] % 15)))) ;;
    *) text=${texts[d[7] % ${#texts[@]}]} ;;
    esac
    click "$x" $((menubar + 21 + 48 * row + d[5] % 20)) 1 1 "entry box $name$((row + 1))"
    # Time for the keypad to open when the input assist is on.
    sleep 0.2
    if ((d[1] % 2)); then
        xdo key ctrl+a
        how=" over the selection"
    fi
    # With the input method running, one typing in three goes with it switched on.
    if ((input_method && d[0] % 3 == 0)); then
        timeout 5 fcitx5-remote -o >/dev/null 2>&1 || true
        how+=" with the input method on"
    fi
    if [ -z "$text" ]; then xdo key ctrl+a BackSpace; else xdo type -- "$text"; fi
    note "type '$text'$how"
    case $((d[1] / 2 % 4)) in
    0) key Tab ;;
    1) key Return ;;
    2) click $((panel_x + 16 + d[5] % 89)) $((menubar + 489 + d[4] % 25)) 1 1 "再描画" ;;
    3) ;;
    esac
    ((!input_method)) || timeout 5 fcitx5-remote -c >/dev/null 2>&1 || true
}

drag() {
    local button=$((d[2] % 3 + 1)) moves=$((2 + d[7] % 8)) i x y
    picture_point
    local x0=$x y0=$y
    # The end may lie beyond the graph and the window, up to 300 pixels out.
    local x1=$((d[5] % (width + 600) - 300)) y1=$((d[6] % (height + 600) - 300))
    local chain=(mousemove --window "$main" "$x0" "$y0" mousedown "$button")
    for ((i = 1; i <= moves; i++)); do
        chain+=(sleep 0.03 mousemove --window "$main" $((x0 + (x1 - x0) * i / moves))
            $((y0 + (y1 - y0) * i / moves)))
    done
    xdo "${chain[@]}" mouseup "$button"
    note "drag: button $button from ($x0, $y0) to ($x1, $y1) in $moves moves"
}

# Sets x and y to the middle of a part of a scrollbar, part to its name, and across to 1
# for the horizontal bar, 0 for the vertical one.
scrollbar_point() {
    across=$((d[2] % 2))
    if ((across)); then
        y=$((menubar + graph_height + SCROLLBAR / 2))
        case $((d[3] % 3)) in
        0) part="left arrow" x=$((LEFT_PANEL + SCROLLBAR / 2)) ;;
        1) part="right arrow" x=$((LEFT_PANEL + main_width - SCROLLBAR / 2)) ;;
        2) part="trough" x=$((LEFT_PANEL + SCROLLBAR + d[7] % trough_width)) ;;
        esac
        part="horizontal scrollbar, $part"
    else
        x=$((LEFT_PANEL + graph_width + SCROLLBAR / 2))
        case $((d[3] % 3)) in
        0) part="up arrow" y=$((menubar + SCROLLBAR / 2)) ;;
        1) part="down arrow" y=$((menubar + graph_height - SCROLLBAR / 2)) ;;
        2) part="trough" y=$((menubar + SCROLLBAR + d[7] % trough_height)) ;;
        esac
        part="vertical scrollbar, $part"
    fi
}

scrollbar() {
    local x y part across buttons=(1 1 2 3)
    local button=${buttons[d[6] % 4]}
    scrollbar_point
    if ((d[4] % 2)); then
        local hold=$(((2 + d[5] % 19) / 10)).$(((2 + d[5] % 19) % 10))
        xdo mousemove --window "$main" "$x" "$y" mousedown "$button" sleep "$hold" mouseup "$button"
        note "$part: button $button held for $hold s at ($x, $y)"
    else
        click "$x" "$y" "$button" 1 "$part"
    fi
}

# A point on the picture in x and y.
picture_point() {
    x=$((LEFT_PANEL + BEVEL + d[3] % image_width))
    y=$((menubar + BEVEL + d[4] % image_height))
}

# A double click whose first click lands a few pixels off the second, as an unsteady hand
# makes it: from just beside a scrollbar's part onto it, or on the picture.
double_click() {
    local x y part across what dx=0 dy=0
    if ((d[5] % 3)); then
        scrollbar_point
        what=$part
        # The second click near the bar's outer edge, the first up to 5 pixels further out.
        local inside=$((4 + d[6] % 4)) outside=$((3 + d[7] % 3))
        if ((across)); then
            y=$((y + inside))
            dy=$outside
        else
            x=$((x + inside))
            dx=$outside
        fi
    else
        picture_point
        what=picture
        dx=$((d[6] % 7 - 3))
        dy=$((d[7] % 7 - 3))
    fi
    xdo mousemove --window "$main" $((x + dx)) $((y + dy)) click 1 \
        mousemove --window "$main" "$x" "$y" click 1
    note "double click on the $what: at ($((x + dx)), $((y + dy))), then at ($x, $y)"
}

# A keyboard command that opens a window (or zooms) while a mouse button holds a
# scrollbar's part or drags on the picture; the button goes up after the window is open.
held_command() {
    local x y part across what commands=(alt+c alt+o alt+p alt+b alt+s)
    local command=${commands[d[7] % 5]} button=$((d[6] % 3 + 1))
    local hold=0.$((1 + d[5] % 9))
    if ((d[2] % 3)); then
        scrollbar_point
        what=$part
        xdo mousemove --window "$main" "$x" "$y" mousedown "$button" sleep 0.1 key "$command" \
            sleep "$hold" mouseup "$button"
    else
        picture_point
        what=picture
        xdo mousemove --window "$main" "$x" "$y" mousedown "$button" \
            mousemove --window "$main" $((x + 20)) $((y + 10)) key "$command" \
            sleep "$hold" mousemove --window "$main" $((x + 40)) $((y + 20)) mouseup "$button"
    fi
    note "$command while button $button held on the $what at ($x, $y), released after $hold s"
}

zoom() {
    case $((d[2] % 4)) in
    0) key alt+b ;;
    1) key alt+s ;;
    2) menu_item "$MENU_BIG" 拡大 alt+b ;;
    3) menu_item "$MENU_SMALL" 縮小 alt+s ;;
    esac
}

resize() {
    if ((d[2] % 3)); then
        local w=$((160 + d[3] % 1121)) h=$((120 + d[4] % 905))
        xdo windowsize "$main" "$w" "$h"
        note "resize to ${w}x$h"
    else
        # The title bar lies above the client area; its middle is clear of the buttons.
        xdo mousemove --window "$main" $((width / 2)) -10 click --repeat 2 --delay 80 1
        note "double-click on the title bar (maximise or restore)"
    fi
}

menu_command() {
    case $((d[2] % 6)) in
    0) key alt+c ;;
    1) key alt+p ;;
    2) key alt+o ;;
    3) menu_item "$MENU_COPY" コピー alt+c ;;
    4) menu_item "$MENU_PRINT" 印刷 alt+p ;;
    5) menu_item "$MENU_OPTIONS" オプション alt+o ;;
    esac
}

panel_control() {
    local row=$((d[3] % 10))
    local top=$((menubar + 48 * row))
    case $((d[2] % 8)) in
    0 | 1 | 2)
        click $((panel_x + 192 + d[5] % 17)) $((top + 16 + 16 * (d[4] % 2) + d[6] % 17)) 1 1 \
            "degree button $((d[4] % 2 + 1)) of row $((row + 1))"
        ;;
    3 | 4)
        click $((panel_x + 11 + d[5] % 19)) $((top + 22 + d[6] % 17)) 1 1 "check box $((row + 1))"
        ;;
    5 | 6) click $((panel_x + 16 + d[5] % 89)) $((menubar + 489 + d[6] % 25)) 1 1 "再描画" ;;
    7) click $((panel_x + 104 + d[5] % 89)) $((menubar + 489 + d[6] % 25)) 1 1 "値クリア" ;;
    esac
}

act() {
    local buttons=(1 1 1 2 3 4 5)
    local x=$((d[3] % width)) y=$((menubar + d[4] % (height > menubar ? height - menubar : 1)))
    layout
    case $((d[1] % 20)) in
    0 | 1 | 2) click "$x" "$y" "${buttons[d[2] % 7]}" 1 anywhere ;;
    3) click "$x" "$y" 1 2 anywhere ;;
    4 | 5 | 6) type_into_box ;;
    7 | 8) key "${keys[d[2] % ${#keys[@]}]}" ;;
    9 | 10) drag ;;
    11 | 12) scrollbar ;;
    13) zoom ;;
    14) resize ;;
    15) menu_command ;;
    16 | 17) panel_control ;;
    18) double_click ;;
    19) held_command ;;
    esac
}

# Answers every open box with Return, topmost first, for a number of rounds; true when
# boxes are still open after all of them.
boxes_keep_coming() {
    local round i
    note "a box was open at each of the last $BOX_STORM steps:" \
        "Return to every box, $RETURN_ROUNDS rounds"
    for ((round = 0; round < RETURN_ROUNDS; round++)); do
        mapfile -t open < <(boxes)
        ((${#open[@]})) || return 1
        for ((i = ${#open[@]} - 1; i >= 0; i--)); do
            xdo windowactivate "${open[i]}" sleep 0.1 key Return
        done
        sleep 0.2
    done
    some_box
}

# One step: eight random numbers, whatever they are used for, then an answer to an open
# box (three times in four) or an action on the main window.
step() {
    local i
    d=()
    for ((i = 0; i < 8; i++)); do d[i]=$RANDOM; done
    actions=$((actions + 1))
    mapfile -t open < <(boxes)
    if ((${#open[@]})); then
        box_streak=$((box_streak + 1))
    else
        box_streak=0
    fi
    if ((box_streak >= BOX_STORM)); then
        if boxes_keep_coming; then
            report HANG "boxes keep coming back: still open after $BOX_STORM steps" \
                "and $RETURN_ROUNDS rounds of Return"
        fi
        box_streak=0
        return
    fi
    if ((${#open[@]} && d[0] % 4)); then
        answer_box
    elif measure; then
        act
    else
        note "the main window's size is unreadable: no action"
    fi
    sleep 0.1
}

# --- an X server with a window manager, and the program beside its settings file ---

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
wait_until 15 grep -q '[0-9]' "$tmp/display" || die "Xvfb did not start: $(cat "$tmp/xvfb.log")"
DISPLAY=":$(tr -dc '0-9' <"$tmp/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

mkdir -p "$tmp/app" "$tmp/home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
# Empty settings folders: openbox and the program run with their defaults, not the user's.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
wait_until 15 wm_running || die "openbox did not start: $(cat "$tmp/openbox.log")"

# A Japanese input method, fcitx5 with Mozc, on a session bus of the soak's own, when
# both are installed and the soak runs as an ordinary user (Mozc refuses root).
input_method=0
if [ "$(id -u)" -ne 0 ] && command -v fcitx5 >/dev/null && command -v fcitx5-remote >/dev/null &&
    command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null &&
    [ -x /usr/lib/mozc/mozc_server ]; then
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$tmp/bus" 2>"$tmp/bus.log" &
    pids+=($!)
    wait_until 10 grep -q . "$tmp/bus" || die "no session bus: $(cat "$tmp/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/bus")
    export DBUS_SESSION_BUS_ADDRESS
    mkdir -p "$XDG_CONFIG_HOME/fcitx5"
    printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=mozc' '' \
        '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=mozc' \
        'Layout=' '' '[GroupOrder]' '0=Default' >"$XDG_CONFIG_HOME/fcitx5/profile"
    printf '%s\n' '[Behavior]' 'ShareInputState=All' 'ShowInputMethodInformation=False' \
        >"$XDG_CONFIG_HOME/fcitx5/config"
    XDG_RUNTIME_DIR=$tmp/runtime fcitx5 --disable wayland,waylandim,clipboard,notificationitem,kimpanel \
        >"$tmp/fcitx5.log" 2>&1 &
    pids+=($!)
    im_pid=$!
    fcitx5_ready() {
        timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
    }
    wait_until 30 fcitx5_ready || die "fcitx5 did not start: $(tail -n 5 "$tmp/fcitx5.log")"
    export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
    input_method=1
fi

RANDOM=$((10#$seed))
assist=$((RANDOM % 2))
cp "$program" "$tmp/app/sorinda"
printf '%s\r\n' '[Color]' 'GBack=clWhite' 'GLine1=0x00A00000' 'GLine2=clNavy' 'GXYLine=clBlack' \
    'GMem=clBlack' '[Size]' 'GLine1=1' 'GLine2=1' 'GXYLine=1' 'PlotLine=1' '[Window]' \
    'WinMax=0' "InputAssist=$assist" '[Kanri]' 'isKanriPass=0' >"$tmp/app/sorinda.INI"
# The program runs under a subshell that keeps its exit status, so that the shell's own
# note of a crash lands in the program's log. A CUPS_SERVER that leads nowhere: no print
# job ever reaches a real printer.
(
    cd "$tmp/app"
    XDG_RUNTIME_DIR=$tmp/runtime CUPS_SERVER=$tmp/no-cups ./sorinda &
    echo $! >"$tmp/app.pid"
    status=0
    wait $! || status=$?
    echo "$status" >"$tmp/app.status"
) >"$tmp/program.log" 2>&1 &
pids+=($!)
wait_until 10 test -s "$tmp/app.pid" || die "the program did not start"
app_pid=$(cat "$tmp/app.pid")
pids+=("$app_pid")
main=$(find_window 20 Sorinda) || setup_failed "the main window did not appear"
echo "soak: seed $seed, $seconds s, input assist $assist, input method $input_method, program $program"

# --- the clipboard for the probes, and a bad row ---

measure || setup_failed "cannot read the main window's size"
# The window opens at its designed client size plus the menu bar.
menubar=$((height - CLIENT_HEIGHT))
((menubar > 0 && menubar < 60)) || die "unexpected main window size ${width}x$height"
layout

xdo windowactivate --sync "$main"
xdo key alt+c
info=$(find_window 10 情報) || setup_failed "no information box after Alt+C"
probe || setup_failed "the clipboard does not answer after the copy: $(cat "$tmp/probe.err")"
xdo windowactivate --sync "$info" key Return
wait_until 10 no_box || setup_failed "the information box did not close on Return"
note "setup: Alt+C, information box answered"

# Row 3 to y = 1x + abc; leaving B3 raises the first error box.
xdo mousemove --window "$main" $((panel_x + 200)) $((menubar + 16 + 48 * 2 + 8)) click 1
fill $((panel_x + 88)) $((menubar + 21 + 48 * 2 + 10)) 1
fill $((panel_x + 169)) $((menubar + 21 + 48 * 2 + 10)) abc
xdo key Tab
wait_until 10 some_box || setup_failed "no error box after leaving B3 = abc"
note "setup: row 3 degree 1, A3 = 1, B3 = abc, left with Tab: error box open"
check_answers

# --- random steps until the time is up ---

end=$((SECONDS + seconds))
next_probe=$((SECONDS + PROBE_EVERY))
while ((SECONDS < end)); do
    step
    check_running
    if ((SECONDS >= next_probe)); then
        check_answers
        next_probe=$((SECONDS + PROBE_EVERY))
    fi
done
check_answers
echo "soak: $seconds s, seed $seed, $actions actions, crashes 0, hangs 0, $answered boxes answered"
