# Shared helpers of the end-to-end tests: a private X server, the real program
# beside its own INI file in a temporary folder, screenshots and pixels, and a
# cleanup on exit that stops everything the test started.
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

# e2e_wait_until SECONDS COMMAND...: polls the command every 0.1 s until it succeeds.
e2e_wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

e2e_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
}

# Starts Xvfb on a free display and exports DISPLAY.
e2e_start_xvfb() {
    e2e_require Xvfb xdotool import convert compare identify
    local fdfile="$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" 2>"$E2E_TMP/xvfb.log" &
    E2E_PIDS+=($!)
    e2e_wait_until 15 grep -q '[0-9]' "$fdfile" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    local display
    display=$(tr -dc '0-9' <"$fdfile")
    export DISPLAY=":$display"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# e2e_start_program EXECUTABLE INI: copies the executable into a folder of its own
# with INI as its settings file, starts it and waits for its main window.
e2e_start_program() {
    local dir="$E2E_TMP/app"
    mkdir -p "$dir" "$E2E_TMP/home"
    cp "$1" "$dir/sorinda"
    cp "$2" "$dir/sorinda.INI"
    (cd "$dir" && HOME="$E2E_TMP/home" XDG_RUNTIME_DIR="" exec ./sorinda) >"$E2E_TMP/program.log" 2>&1 &
    E2E_PIDS+=($!)
    E2E_PROGRAM_PID=$!
    E2E_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name '^Sorinda$' | head -n1) ||
        fail "the main window did not appear"
}

e2e_program_running() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; }

# Number of visible windows titled exactly $1.
e2e_count_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

# e2e_wait_window TITLE: waits for a visible window of that title, prints its id.
e2e_wait_window() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1
}

e2e_wait_window_gone() {
    e2e_wait_until 10 test "$(e2e_count_windows "$1")" -eq 0
}

# Clicks the status bar, which does nothing but gives the window the keyboard focus
# (there is no window manager to do it).
e2e_focus_main_window() {
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$E2E_WINDOW" $((WIDTH / 2)) $((HEIGHT - 5)) click 1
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

# e2e_ini FILE BACKGROUND: a settings file with the defaults except the background
# colour (0x00BBGGRR), so the drawing surface can be found on the screen.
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
