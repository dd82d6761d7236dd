#!/usr/bin/env bash
# A Wayland desktop, stood in for by weston nested in Xvfb (X as XWayland offers it,
# DISPLAY still set), where Qt's Wayland plugin is installed: the program runs through
# X11 when QT_QPA_PLATFORM is unset or empty, so its window is on the X display and
# its copy reaches the X clipboard; a platform the user names is taken as named,
# Wayland included, and one whose Qt plugin is missing ends the start in one line.
# Argument: the program's executable.
source "$(dirname "$0")/lib.sh"

if [ $# -ne 1 ] || [ ! -x "$1" ]; then fail "usage: $0 EXECUTABLE"; fi
e2e_require weston xclip
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland*' >/dev/null ||
    skip "Qt's Wayland plugin (qt6-wayland) is not installed"

e2e_start_xvfb
unset QT_QPA_PLATFORM

RUNTIME="$E2E_TMP/runtime"
mkdir -m 700 "$RUNTIME"
SOCKET="sorinda-e2e-$$"
XDG_RUNTIME_DIR="$RUNTIME" weston --backend=x11-backend.so --use-pixman --socket="$SOCKET" \
    >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_until 15 test -S "$RUNTIME/$SOCKET" || fail "weston did not start: $(tail -n 20 "$E2E_TMP/weston.log")"

# A background found nowhere else on the screen marks the drawing surface.
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
APP="$E2E_TMP/app"
mkdir -p "$APP" "$E2E_TMP/home"
cp "$1" "$APP/sorinda"
cp "$E2E_TMP/sorinda.INI" "$APP/sorinda.INI"

# in_session [ENV-ARGUMENT...] COMMAND...: becomes the command, through env, in the
# program's folder as the session starts programs; called in a subshell.
in_session() {
    cd "$APP" && HOME="$E2E_TMP/home" XDG_RUNTIME_DIR="$RUNTIME" XDG_SESSION_TYPE=wayland \
        WAYLAND_DISPLAY="$SOCKET" exec env "$@"
}

# start [ENV-ARGUMENT...]: starts the program in the session.
start() {
    (in_session "$@" ./sorinda) >"$E2E_TMP/program.log" 2>&1 &
    E2E_PIDS+=($!)
    E2E_PROGRAM_PID=$!
}

# Empty and unset alike mean X11: the main window appears on the X display.
for platform in empty unset; do
    if [ "$platform" = empty ]; then start QT_QPA_PLATFORM=; else start; fi
    E2E_WINDOW=$(timeout 15 xdotool search --sync --onlyvisible --name '^Sorinda$' | head -n1) ||
        fail "with QT_QPA_PLATFORM $platform no window of the program appeared on the X display"
    if [ "$platform" = unset ]; then break; fi
    e2e_stop_program
done

# The copy reaches the X clipboard.
e2e_wait_for_surface 996633
e2e_wait_until 10 e2e_has_focus "$E2E_WINDOW" || fail "the main window did not get the keyboard focus"
printf 'not a picture' | xclip -selection clipboard -i
xdotool key --clearmodifiers alt+c
BOX=$(e2e_wait_window '情報') || fail "no information box after the copy command"
xclip -selection clipboard -t image/png -o >"$E2E_TMP/clip.png" 2>"$E2E_TMP/xclip.err" ||
    fail "no PNG on the X clipboard: $(cat "$E2E_TMP/xclip.err")"
[ "$(e2e_size "$E2E_TMP/clip.png")" = "534 495" ] ||
    fail "the clipboard's picture is $(e2e_size "$E2E_TMP/clip.png"), not 534 495"
e2e_answer "$BOX" Return
e2e_stop_program

# A platform named is the one taken: Wayland, with no X display at all, makes a
# Wayland window (its protocol traced on standard error).
start -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
wayland_window() { grep -qE 'xdg_toplevel@[0-9]+\.set_title\("Sorinda"\)' "$E2E_TMP/program.log"; }
e2e_wait_until 15 wayland_window ||
    fail "with QT_QPA_PLATFORM=wayland the program made no Wayland window: $(tail -n 5 "$E2E_TMP/program.log")"
[ "$(e2e_count_windows Sorinda)" -eq 0 ] || fail "with QT_QPA_PLATFORM=wayland a window appeared on the X display"
e2e_stop_program

# A platform whose Qt plugin is missing ends the start with one line naming it.
status=0
(in_session QT_QPA_PLATFORM=windows timeout 20 ./sorinda) >"$E2E_TMP/program.log" 2>&1 || status=$?
said=$(cat "$E2E_TMP/program.log")
[ "$status" -eq 1 ] && [ "$(wc -l <"$E2E_TMP/program.log")" -eq 1 ] && [[ $said == *'"windows"'* ]] ||
    fail "with a platform whose plugin is missing the program ended with status $status"
echo "passed: X11 in a Wayland session unless another platform is named"
