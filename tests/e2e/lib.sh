# Shared helpers of the end-to-end tests: a private X server with a window manager,
# the real program beside its own INI file in a temporary folder, its windows and
# their frames, screenshots and pixels, and a cleanup on exit that stops everything
# the test started.
#
# Usage: source this file, then call the e2e_* functions. Exit code 77 means skipped.

set -euo pipefail

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/sorinda-e2e.XXXXXX")
E2E_PIDS=()      # processes to stop on exit
E2E_CLEANUPS=()  # commands to run on exit, last registered first
E2E_WINDOW=""    # X window id of the program's main window

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$E2E_TMP/program.log" ]; then
        echo "--- program output ---" >&2
        cat "$E2E_TMP/program.log" >&2
    fi
    exit 1
}

skip() {
    echo "skipped: $*"
    exit 77
}

# Registers a command (a function name and its arguments) to run on exit.
e2e_on_exit() { E2E_CLEANUPS+=("$*"); }

e2e_cleanup() {
    local status=$?
    set +e
    local i
    for ((i = ${#E2E_CLEANUPS[@]} - 1; i >= 0; i--)); do
        eval "${E2E_CLEANUPS[i]}"
    done
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${E2E_PIDS[i]}" 2>/dev/null
    done
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        wait "${E2E_PIDS[i]}" 2>/dev/null
    done
    rm -rf "$E2E_TMP"
    exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

# e2e_deadline SECONDS: the moment that many seconds (fractions allowed) from now,
# in microseconds of real time.
e2e_deadline() { echo $((${EPOCHREALTIME//[!0-9]/} + $(awk -v d="$1" 'BEGIN { printf "%d", d * 1000000 }'))); }

# e2e_before DEADLINE: whether that moment is still to come.
e2e_before() { [ "${EPOCHREALTIME//[!0-9]/}" -lt "$1" ]; }

# e2e_wait_until SECONDS COMMAND...: polls the command every 0.1 s until it
# succeeds; fails once it has not within that much real time.
e2e_wait_until() {
    local deadline
    deadline=$(e2e_deadline "$1")
    shift
    until "$@"; do
        e2e_before "$deadline" || return 1
        sleep 0.1
    done
}

e2e_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

# Starts Xvfb on a free display with openbox managing its windows, and exports
# DISPLAY. Without a window manager nothing frames, activates or maximises a window,
# and faults of a desktop stay hidden. The screen is E2E_SCREEN (default 1280x1024).
e2e_start_xvfb() {
    e2e_require Xvfb openbox xprop xwininfo xdotool import convert compare identify
    local fdfile="$E2E_TMP/display" candidate display="" xvfb
    # A display number at random, far above the low ones that every other X server
    # on the machine tries first; another one when it turns out to be taken.
    for _ in 1 2 3 4 5; do
        candidate=$((100 + RANDOM % 30000))
        if [ -e "/tmp/.X$candidate-lock" ] || [ -e "/tmp/.X11-unix/X$candidate" ]; then continue; fi
        Xvfb ":$candidate" -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024}x24" -nolisten tcp -noreset \
            3>"$fdfile" 2>"$E2E_TMP/xvfb.log" &
        xvfb=$!
        e2e_wait_until 15 e2e_xvfb_settled "$xvfb" "$fdfile" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
        if kill -0 "$xvfb" 2>/dev/null; then
            display=$candidate
            break
        fi
        wait "$xvfb" || true
    done
    [ -n "$display" ] || fail "Xvfb found no free display: $(cat "$E2E_TMP/xvfb.log")"
    E2E_PIDS+=("$xvfb")
    export DISPLAY=":$display"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    e2e_wait_until 10 xprop -root >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer: $(e2e_xvfb_state "$xvfb")"
    # An empty configuration folder of its own: openbox runs with its shipped defaults.
    XDG_CONFIG_HOME="$E2E_TMP/openbox-config" openbox >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    E2E_WM_PID=$!
    e2e_wait_until 10 e2e_wm_running ||
        fail "openbox did not start on $DISPLAY: $(cat "$E2E_TMP/openbox.log") ($(e2e_xvfb_state "$xvfb"))"
}

e2e_xvfb_state() {
    local state=ended
    if kill -0 "$1" 2>/dev/null; then state=running; fi
    if xprop -root >/dev/null 2>&1; then state+=", answering"; fi
    echo "Xvfb $state: $(cat "$E2E_TMP/xvfb.log")"
}

# e2e_xvfb_settled PID FILE: whether Xvfb has named its display in FILE or ended.
e2e_xvfb_settled() { grep -qs '[0-9]' "$2" || ! kill -0 "$1" 2>/dev/null; }

# Our openbox runs and manages the display.
e2e_wm_running() {
    kill -0 "$E2E_WM_PID" 2>/dev/null && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts a session bus of the test's own and has the program show itself to
# assistive technology on it, so that it can be read as a screen reader reads it.
e2e_start_session_bus() {
    e2e_require dbus-daemon
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$E2E_TMP/bus" >"$E2E_TMP/bus.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_until 10 test -s "$E2E_TMP/bus" || fail "no session bus: $(cat "$E2E_TMP/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_TMP/bus")
    export DBUS_SESSION_BUS_ADDRESS
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# e2e_start_program EXECUTABLE INI [ARGUMENT...]: copies the executable into a folder
# of its own with INI as its settings file, starts it with the arguments and waits
# for its main window, which the window manager gives the keyboard focus.
e2e_start_program() {
    local dir="$E2E_TMP/app"
    mkdir -p "$dir" "$E2E_TMP/home"
    cp "$1" "$dir/sorinda"
    cp "$2" "$dir/sorinda.INI"
    shift 2
    (cd "$dir" && HOME="$E2E_TMP/home" XDG_RUNTIME_DIR="" exec ./sorinda "$@") >"$E2E_TMP/program.log" 2>&1 &
    E2E_PIDS+=($!)
    E2E_PROGRAM_PID=$!
    E2E_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorinda$' | head -n1) ||
        fail "the main window did not appear"
    e2e_wait_until 10 e2e_has_focus "$E2E_WINDOW" ||
        fail "the main window did not get the keyboard focus (it is on $(xdotool getwindowfocus))"
    local HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW" | grep -E '^HEIGHT=')"
    E2E_MENU_HEIGHT=$((HEIGHT - 534))
}

# e2e_start_with_defaults EXECUTABLE: starts it with the default settings on the
# background 0x00336699 and waits until its drawing surface shows that colour.
e2e_start_with_defaults() {
    e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
    e2e_start_program "$1" "$E2E_TMP/sorinda.INI"
    e2e_wait_for_surface 996633
}

e2e_program_running() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; }

# e2e_expect_running WHEN: fails, with the way the program ended, unless it still runs.
e2e_expect_running() {
    e2e_program_running && return 0
    local status=0
    wait "$E2E_PROGRAM_PID" || status=$?
    if [ "$status" -gt 128 ]; then
        fail "the program died $1 (status $status, signal $(kill -l "$status"))"
    fi
    fail "the program ended $1 (status $status)"
}

e2e_program_ended() { ! e2e_program_running; }

# Ends the program started last and waits for it, so another can start.
e2e_stop_program() {
    kill "$E2E_PROGRAM_PID" 2>/dev/null || true
    e2e_wait_until 10 e2e_program_ended || kill -KILL "$E2E_PROGRAM_PID" 2>/dev/null || true
    wait "$E2E_PROGRAM_PID" 2>/dev/null || true
    local i
    for i in "${!E2E_PIDS[@]}"; do
        [ "${E2E_PIDS[i]}" != "$E2E_PROGRAM_PID" ] || unset 'E2E_PIDS[i]'
    done
    E2E_PIDS=("${E2E_PIDS[@]}")
}

# e2e_windows TITLE: the ids of the visible windows titled exactly TITLE, one a line.
e2e_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# Number of visible windows titled exactly $1.
e2e_count_windows() { e2e_windows "$1" | wc -l; }

# e2e_boxes TITLE: the visible windows of that title other than the main window (the
# error box has the main window's title).
e2e_boxes() { e2e_windows "$1" | grep -vx "$E2E_WINDOW" || true; }

# The program's visible windows other than the main window (boxes, dialogs, menus).
e2e_other_windows() {
    { xdotool search --onlyvisible --pid "$E2E_PROGRAM_PID" 2>/dev/null || true; } | grep -vx "$E2E_WINDOW" || true
}

# e2e_wait_window TITLE [SECONDS]: waits (10 s unless told) for a visible window of
# that title other than the main window, prints its id.
e2e_wait_window() {
    local ids
    e2e_window_shown() {
        ids=$(e2e_boxes "$1")
        [ -n "$ids" ]
    }
    e2e_wait_until "${2:-10}" e2e_window_shown "$1" || return 1
    [ "$(wc -l <<<"$ids")" -eq 1 ] || fail "$(wc -l <<<"$ids") windows titled '$1' at once"
    echo "$ids"
}

# e2e_no_boxes TITLE: whether no window of that title other than the main window
# shows; leaves the ones that do in BOXES.
e2e_no_boxes() {
    BOXES=$(e2e_boxes "$1")
    [ -z "$BOXES" ]
}

e2e_wait_window_gone() { e2e_wait_until 10 e2e_no_boxes "$1"; }

# e2e_holds SECONDS COMMAND...: polls the command every 0.1 s for that long; fails
# as soon as the command does.
e2e_holds() {
    local deadline
    deadline=$(e2e_deadline "$1")
    shift
    while e2e_before "$deadline"; do
        "$@" || return 1
        sleep 0.1
    done
    "$@"
}

# e2e_expect_no_window SECONDS TITLE WHEN: fails when a window of that title other than
# the main window shows within that time.
e2e_expect_no_window() {
    e2e_holds "$1" e2e_no_boxes "$2" || fail "a window '$2' came up $3 (id $BOXES)"
}

e2e_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# e2e_answer WID KEY...: presses the keys in the window WID, which must have the
# keyboard focus as any box or dialog that comes up does, and waits until it is gone.
e2e_answer() {
    local wid=$1
    shift
    e2e_wait_until 5 e2e_has_focus "$wid" ||
        fail "window $wid ($(xdotool getwindowname "$wid")) did not get the keyboard focus"
    xdotool key --clearmodifiers "$@"
    e2e_wait_until 10 e2e_window_gone "$wid" ||
        fail "window $wid ($(xdotool getwindowname "$wid")) did not close on $*"
}

e2e_window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# e2e_frame_extents WID: the widths of the window manager's frame, "LEFT RIGHT TOP BOTTOM".
e2e_frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)
    [[ $extents =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+)$ ]] ||
        fail "window $1 has no frame extents: $extents"
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}

# e2e_client_geometry WID: the client area on the screen, "X Y W H".
e2e_client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }'
}

# e2e_outer_geometry WID: the window with its frame on the screen, "X Y W H".
e2e_outer_geometry() {
    local x y w h left right top bottom
    read -r x y w h <<<"$(e2e_client_geometry "$1")"
    read -r left right top bottom <<<"$(e2e_frame_extents "$1")"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# e2e_settled_outer_geometry WID: the outer geometry once it stays the same for 0.3 s.
e2e_settled_outer_geometry() {
    local last="" now
    e2e_geometry_settled() {
        now=$(e2e_outer_geometry "$1")
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.3
        return 1
    }
    e2e_wait_until 5 e2e_geometry_settled "$1" || fail "window $1 keeps moving: $now"
    echo "$now"
}

# e2e_work_area: the desktop's work area, "X Y W H".
e2e_work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA)
    [[ $area =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]] || fail "no work area: $area"
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}

# e2e_click WID X Y [BUTTON]: clicks at a point of the window's client area.
e2e_click() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }

# e2e_panel_click "X Y": clicks at a point of the main window's right panel, which
# is 212 pixels wide at the right of the client area, below the menu bar.
e2e_panel_click() {
    local WIDTH x y
    read -r x y <<<"$*"
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW" | grep -E '^WIDTH=')"
    e2e_click "$E2E_WINDOW" $((WIDTH - 212 + x)) $((E2E_MENU_HEIGHT + y))
}

# Points of row N's controls in the right panel: the middles of its degree button
# "1" and of its A and B boxes.
e2e_degree1_point() { echo "200 $((24 + 48 * ($1 - 1)))"; }
e2e_a_point() { echo "$((58 + 5 + 25)) $((11 + 10 + 10 + 48 * ($1 - 1)))"; }
e2e_b_point() { echo "$((144 + 5 + 20)) $((11 + 10 + 10 + 48 * ($1 - 1)))"; }

# e2e_enter ROW A|B TEXT: clicks into the box and enters the text, through the keypad
# when E2E_INPUT_ASSIST is 1 (the keypad opens on every click into a box).
e2e_enter() {
    e2e_panel_click "$(e2e_"${2,,}"_point "$1")"
    if [ "${E2E_INPUT_ASSIST:-0}" = 1 ]; then
        local keypad
        keypad=$(e2e_wait_window 'Input Assist') || fail "no keypad after a click into $2$1"
        e2e_wait_until 5 e2e_has_focus "$keypad" || fail "the keypad did not get the keyboard focus"
        xdotool type --delay 20 -- "$3"
        e2e_answer "$keypad" Return
    else
        xdotool type --delay 20 -- "$3"
    fi
}

# Makes row 3 a line y = 1x + abc and leaves its B box by a click into A1, which
# raises the error box "'abc' は浮動小数点数ではありません." once. Sets E2E_BOX to
# the box's id and leaves it open; the keyboard focus is in A1 once it is answered.
e2e_bad_row() {
    e2e_panel_click "$(e2e_degree1_point 3)"
    e2e_enter 3 A 1
    e2e_enter 3 B abc
    e2e_panel_click "$(e2e_a_point 1)"
    E2E_BOX=$(e2e_wait_window Sorinda) || fail "no error box after leaving B3 = abc"
}

e2e_screenshot() { import -window root "$1"; }

# e2e_pixel FILE X Y: the pixel's colour as RRGGBB.
e2e_pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

# e2e_colour_box FILE RRGGBB: the bounding box "W H X Y" of all pixels of exactly
# that colour, or nothing when there is none.
e2e_colour_box() {
    local box
    box=$(convert "$1" -alpha off -fill black +opaque "#$2" -fill white -opaque "#$2" \
        -bordercolor black -border 1 -format '%@' info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 0
    [ "${BASH_REMATCH[1]}" -gt 0 ] || return 0
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} $((BASH_REMATCH[3] - 1)) $((BASH_REMATCH[4] - 1))"
}

# e2e_find_surface FILE RRGGBB OUT: finds the drawing surface by its background
# colour in the screenshot FILE, writes it to OUT and prints "W H X Y".
e2e_find_surface() {
    local box
    box=$(e2e_colour_box "$1" "$2")
    [ -n "$box" ] || return 1
    local w h x y
    read -r w h x y <<<"$box"
    convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -alpha off "$3"
    echo "$box"
}

# e2e_wait_for_surface RRGGBB: waits until the 534x495 drawing surface shows on the
# screen in that background colour; sets SURFACE to "W H X Y" and leaves the
# surface's pixels in $E2E_TMP/surface.png.
e2e_wait_for_surface() {
    local colour=$1
    e2e_surface_shown() {
        e2e_screenshot "$E2E_TMP/screen.png"
        SURFACE=$(e2e_find_surface "$E2E_TMP/screen.png" "$colour" "$E2E_TMP/surface.png") &&
            [ "$(e2e_size "$E2E_TMP/surface.png")" = "534 495" ]
    }
    e2e_wait_until 10 e2e_surface_shown ||
        fail "no 534x495 drawing surface in colour $colour on the screen (found: ${SURFACE:-none})"
}

# e2e_surface_shot OUT: the drawing surface where e2e_wait_for_surface found it,
# as it is on the screen now.
e2e_surface_shot() {
    local w h x y
    read -r w h x y <<<"$SURFACE"
    e2e_screenshot "$E2E_TMP/screen.png"
    convert "$E2E_TMP/screen.png" -crop "${w}x${h}+${x}+${y}" +repage -alpha off "$1"
}

# e2e_full_columns FILE RRGGBB: the columns of the image that are wholly of that
# colour, separated by spaces (the y axis is such a column).
e2e_full_columns() {
    convert "$1" -alpha off \( +clone -fill "#$2" -colorize 100 \) -compose difference -composite \
        -colorspace gray -threshold 0 -negate -scale "$(identify -format '%w' "$1")x1!" -depth 8 txt:- |
        awk -F'[,:]' '/gray\(255\)/ { printf "%s%s", sep, $1; sep = " " }'
}

# e2e_wait_for_parabola RRGGBB [WHEN]: waits until the drawing surface, in that
# background colour, shows y = x² of row 1 (colour 00FF00) at zoom 2 where the tracer
# puts it: the 30th segment starts at (296, 219), mirrored at (238, 219); (270, 247)
# lies on the first, flat stretch along the x axis.
e2e_wait_for_parabola() {
    local wrong
    e2e_parabola_shown() {
        wrong=" no drawing surface"
        e2e_screenshot "$E2E_TMP/screen.png"
        e2e_find_surface "$E2E_TMP/screen.png" "$1" "$E2E_TMP/surface.png" >/dev/null || return 1
        wrong=""
        local point x y colour
        for point in "296 219" "238 219" "270 247" "353 1"; do
            read -r x y <<<"$point"
            colour=$(e2e_pixel "$E2E_TMP/surface.png" "$x" "$y")
            [ "$colour" = 00FF00 ] || wrong+=" pixel ($x, $y) is $colour;"
        done
        [ -z "$wrong" ]
    }
    e2e_wait_until 5 e2e_parabola_shown "$1" || fail "no parabola of row 1 in 00FF00${2:+ $2}:$wrong"
}

# e2e_ini FILE BACKGROUND: a settings file with the defaults except the background
# colour (0x00BBGGRR), so the drawing surface can be found on the screen. Its lines
# are checked against the program's settings table (SettingsListsTest).
e2e_ini() {
    printf '%s\r\n' '[Color]' "GBack=$2" 'GLine1=0x00A00000' 'GLine2=clNavy' 'GXYLine=clWhite' \
        'GMem=clWhite' '[Size]' 'GLine1=1' 'GLine2=1' 'GXYLine=1' 'PlotLine=1' '[Window]' \
        'WinMax=0' 'InputAssist=0' '[Kanri]' 'isKanriPass=0' >"$1"
}

# e2e_differing_pixels A B [FUZZ]: how many pixels differ between two images of one size.
e2e_differing_pixels() {
    local n
    n=$(compare -metric AE ${3:+-fuzz "$3"} "$1" "$2" null: 2>&1) || true
    [[ $n =~ ^[0-9.]+(e\+?[0-9]+)?$ ]] || fail "cannot compare $1 and $2: $n"
    printf '%.0f\n' "$n"
}

e2e_size() { identify -format '%w %h' "$1"; }

# e2e_as_ordinary_user ARGUMENT...: called first, with the test's own arguments (the
# program first). Runs the test again in a session bus of its own and, when it runs
# as root, as an ordinary user that it creates for the run and removes afterwards
# (Mozc refuses to run as root); the program, this file and the test are copied
# where that user can read and run them. Returns only in that second run.
e2e_as_ordinary_user() {
    [ -z "${E2E_OWN_BUS:-}" ] || return 0
    e2e_require dbus-run-session
    local script status=0
    script=$(readlink -f "$0")
    if [ "$(id -u)" -ne 0 ]; then
        E2E_OWN_BUS=1 dbus-run-session -- bash "$script" "$@" || status=$?
        exit "$status"
    fi
    e2e_require useradd userdel runuser ps
    E2E_USER="sorinda-e2e-$$"
    E2E_USER_HOME=$(mktemp -d "/tmp/$E2E_USER.XXXXXX")
    useradd --no-create-home --home-dir "$E2E_USER_HOME" --shell /bin/sh --user-group "$E2E_USER" \
        >"$E2E_TMP/useradd.log" 2>&1 || fail "cannot create the user $E2E_USER: $(cat "$E2E_TMP/useradd.log")"
    e2e_on_exit e2e_remove_user
    mkdir "$E2E_USER_HOME/test"
    cp "$script" "$(dirname "$script")/lib.sh" "$E2E_USER_HOME/test/"
    cp "$1" "$E2E_USER_HOME/test/sorinda"
    chown -R "$E2E_USER:" "$E2E_USER_HOME"
    # The X server of an ordinary user puts its socket in this folder, as root keeps it.
    mkdir -p /tmp/.X11-unix
    chmod 1777 /tmp/.X11-unix
    # In the background, so that a signal to the test ends the wait at once and the
    # cleanup asks that run to end.
    runuser -u "$E2E_USER" -- env -i PATH="$PATH" HOME="$E2E_USER_HOME" TMPDIR=/tmp LANG=C.UTF-8 \
        E2E_OWN_BUS=1 dbus-run-session -- bash "$E2E_USER_HOME/test/$(basename "$script")" \
        "$E2E_USER_HOME/test/sorinda" "${@:2}" &
    wait "$!" || status=$?
    exit "$status"
}

# The processes of the test's user that have not ended, zombies aside.
e2e_user_processes() { ps -u "$E2E_USER" -o pid=,stat= 2>/dev/null | awk '$2 !~ /^Z/ { print $1 }'; }
e2e_user_idle() { [ -z "$(e2e_user_processes)" ]; }

# e2e_signal_user SIGNAL: sends the signal to every process of the test's user.
e2e_signal_user() {
    local pid
    for pid in $(e2e_user_processes); do kill "-$1" "$pid" 2>/dev/null; done
}

# Removes the user that e2e_as_ordinary_user created, with what it left in /tmp (the
# run's folders, the runtime folders that Qt and fcitx5 make), once nothing of it
# runs: a run cut short is asked to end, so that it stops what it started.
e2e_remove_user() {
    if ! e2e_user_idle; then
        e2e_signal_user TERM
        if ! e2e_wait_until 15 e2e_user_idle; then
            e2e_signal_user KILL
            e2e_wait_until 5 e2e_user_idle || echo "processes of $E2E_USER still run: $(e2e_user_processes)" >&2
        fi
    fi
    find /tmp -maxdepth 1 -user "$E2E_USER" -exec rm -rf {} +
    userdel --force "$E2E_USER" 2>/dev/null || echo "cannot remove the user $E2E_USER" >&2
    rm -rf "$E2E_USER_HOME"
}

# Starts the input method fcitx5 with Mozc, configured afresh in a folder of the test,
# for the programs started after it: its state is shared by all input contexts and
# it shows no popup when switched. The method is off until `fcitx5-remote -o`.
e2e_start_input_method() {
    e2e_require fcitx5 fcitx5-remote dbus-send
    [ -x /usr/lib/mozc/mozc_server ] || skip "Mozc is not installed"
    [ "$(id -u)" -ne 0 ] || fail "Mozc does not run as root: call e2e_as_ordinary_user first"
    E2E_IM_HOME="$E2E_TMP/input-method"
    mkdir -p "$E2E_IM_HOME/.config/fcitx5"
    printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=mozc' '' \
        '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=mozc' \
        'Layout=' '' '[GroupOrder]' '0=Default' >"$E2E_IM_HOME/.config/fcitx5/profile"
    printf '%s\n' '[Behavior]' 'ShareInputState=All' 'ShowInputMethodInformation=False' \
        >"$E2E_IM_HOME/.config/fcitx5/config"
    mkdir -m 700 "$E2E_IM_HOME/runtime"
    HOME="$E2E_IM_HOME" XDG_CONFIG_HOME="$E2E_IM_HOME/.config" XDG_RUNTIME_DIR="$E2E_IM_HOME/runtime" \
        fcitx5 --disable wayland,waylandim,clipboard,notificationitem,kimpanel >"$E2E_TMP/fcitx5.log" 2>&1 &
    E2E_PIDS+=($!)
    E2E_IM_PID=$!
    e2e_on_exit e2e_stop_mozc
    e2e_wait_until 30 e2e_input_method_ready || fail "fcitx5 did not start: $(tail -n 20 "$E2E_TMP/fcitx5.log")"
    export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx GTK_IM_MODULE=fcitx
}

# Our fcitx5 runs and owns its name on the session bus (asked without starting one).
e2e_input_method_ready() {
    kill -0 "$E2E_IM_PID" 2>/dev/null &&
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
}

# Mozc's server, which our fcitx5 starts at the first use, lives on after it: it is
# stopped first, while it is still known as fcitx5's child.
e2e_stop_mozc() {
    local pid
    for pid in $(pgrep -P "$E2E_IM_PID" -x mozc_server); do kill "$pid" 2>/dev/null; done
}

e2e_input_method_off() { fcitx5-remote -c; }

# e2e_copied TEXT: whether the clipboard holds TEXT.
e2e_copied() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

# The texts of the program's alert boxes titled "Sorinda", one a line, as a screen
# reader reads them (needs e2e_start_session_bus before the program starts).
e2e_alert_texts() {
    timeout 10 /usr/bin/python3 - <<'PY'
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    for window in app or []:
        if window is not None and window.getRole() == pyatspi.ROLE_ALERT and window.name == "Sorinda":
            for child in window:
                if child is not None and child.getRole() == pyatspi.ROLE_LABEL:
                    print(child.name)
PY
}

# e2e_says TEXT: whether an alert box of ours says that text.
e2e_says() { e2e_alert_texts 2>>"$E2E_TMP/atspi.log" | grep -qxF "$1"; }
