#!/usr/bin/env bash
# The program takes nothing from its command line but --version and --help: the
# toolkit's own options (-geometry, -reverse, -style) leave the window as a plain
# start opens it, size, place, layout and look. --version and --help answer without
# a display. Without a display, or without the Qt plugin of the platform asked for,
# it ends with one line of explanation and a failure status, not with a crash.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699

# start ARGUMENT...: starts the program, waits for its picture, and leaves the
# client area's place in CLIENT and its pixels in $E2E_TMP/client.png.
start() {
    # Away from every window, so the status bar's pointer readout stays empty.
    xdotool mousemove 1279 1023
    e2e_start_program "$program" "$E2E_TMP/sorinda.INI" "$@"
    e2e_wait_until 10 surface_shown || fail "no drawing surface after starting with '$*'"
    e2e_settled_outer_geometry "$E2E_WINDOW" >/dev/null
    CLIENT=$(e2e_client_geometry "$E2E_WINDOW")
}
surface_shown() {
    e2e_screenshot "$E2E_TMP/screen.png"
    [ -n "$(e2e_colour_box "$E2E_TMP/screen.png" 996633)" ]
}
# client_shot OUT: the client area as it is on the screen now, but for the box A1,
# where the caret blinks.
client_shot() {
    local x y w h a1_x a1_y
    read -r x y w h <<<"$CLIENT"
    read -r a1_x a1_y <<<"$(e2e_a_point 1)"
    a1_x=$((w - 212 + a1_x))
    a1_y=$((E2E_MENU_HEIGHT + a1_y))
    e2e_screenshot "$E2E_TMP/screen.png"
    convert "$E2E_TMP/screen.png" -crop "${w}x${h}+${x}+${y}" +repage -alpha off -fill black \
        -draw "rectangle $((a1_x - 25)),$((a1_y - 10)) $((a1_x + 25)),$((a1_y + 10))" "$1"
}
# The window may still be painting itself at first.
same_picture() {
    client_shot "$E2E_TMP/client.png"
    DIFF=$(e2e_differing_pixels "$E2E_TMP/plain.png" "$E2E_TMP/client.png")
    [ "$DIFF" -eq 0 ]
}

start
e2e_wait_for_surface 996633
PLAIN=$CLIENT
read -r _ _ plain_w _ <<<"$PLAIN"
[ "$plain_w" -eq 774 ] || fail "a plain start opens a client area $plain_w wide, expected 774"
client_shot "$E2E_TMP/plain.png"
e2e_stop_program

problems=""
for arguments in "-geometry 500x400+0+0" "-reverse" "-style Windows"; do
    read -ra words <<<"$arguments"
    start "${words[@]}"
    if [ "$CLIENT" != "$PLAIN" ]; then
        problems+=$'\n'"  with '$arguments' the client area is (x y w h) $CLIENT, expected $PLAIN as a plain start"
    elif ! e2e_wait_until 3 same_picture; then
        problems+=$'\n'"  with '$arguments' $DIFF pixels of the window differ from a plain start (box A1 left out)"
    fi
    e2e_stop_program
done

# Without a display.
mkdir -m 700 "$E2E_TMP/runtime"
status=0
(cd "$E2E_TMP/app" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$E2E_TMP/home" \
    XDG_RUNTIME_DIR="$E2E_TMP/runtime" timeout 20 ./sorinda) >"$E2E_TMP/no-display.out" \
    2>"$E2E_TMP/no-display.err" || status=$?
lines=$(wc -l <"$E2E_TMP/no-display.err")
wrong=""
if [ "$status" -eq 124 ]; then
    wrong="did not end within 20 s"
elif [ "$status" -eq 0 ] || [ "$status" -gt 128 ]; then
    wrong="ended with status $status, expected a failure below 128"
fi
if [ "$lines" -ne 1 ] || [ -z "$(tr -d '[:space:]' <"$E2E_TMP/no-display.err")" ]; then
    wrong+="${wrong:+ and }wrote $lines lines on standard error, expected one"
fi
[ -z "$wrong" ] ||
    problems+=$'\n'"  without a display the program $wrong; its standard error:"$'\n'"$(cat "$E2E_TMP/no-display.err")"

# --version and --help answer on standard output, without a display, and end.
version=$(sed -n 's/^project(Sorinda VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
for option in --version --help; do
    status=0
    (cd "$E2E_TMP/app" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$E2E_TMP/home" \
        XDG_RUNTIME_DIR="$E2E_TMP/runtime" timeout 20 ./sorinda -reverse "$option") \
        >"$E2E_TMP/option.out" 2>"$E2E_TMP/option.err" || status=$?
    out=$(cat "$E2E_TMP/option.out")
    if [ "$status" -ne 0 ] || [ -s "$E2E_TMP/option.err" ]; then
        problems+=$'\n'"  $option ended with status $status and said on standard error: $(cat "$E2E_TMP/option.err")"
    elif [ "$option" = --version ] && [ "$out" != "Sorinda $version" ]; then
        problems+=$'\n'"  --version printed '$out', expected 'Sorinda $version'"
    elif [ "$option" = --help ] && { [[ $out != "Sorinda $version"* ]] || [[ $out != *"man sorinda"* ]] ||
        [[ $out != *"--version  バージョンを表示"* ]] ||
        [ "$(wc -l <"$E2E_TMP/option.out")" -gt 6 ]; }; then
        problems+=$'\n'"  --help printed no short help naming the version and the manual:"$'\n'"$out"
    fi
done

# The Wayland platform asked for and its Qt plugin not installed: the one line says
# which plugin is missing and how to start through X11, and does not blame DISPLAY.
if compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland*' >/dev/null; then
    echo "Qt's Wayland plugin is installed: its absence is not checked"
else
    status=0
    (cd "$E2E_TMP/app" && env QT_QPA_PLATFORM=wayland HOME="$E2E_TMP/home" \
        XDG_RUNTIME_DIR="$E2E_TMP/runtime" timeout 20 ./sorinda) \
        >"$E2E_TMP/wayland.out" 2>"$E2E_TMP/wayland.err" || status=$?
    said=$(cat "$E2E_TMP/wayland.err")
    if [ "$status" -ne 1 ] || [ "$(wc -l <"$E2E_TMP/wayland.err")" -ne 1 ] ||
        [[ $said != *'"wayland"'* ]] || [[ $said != *QT_QPA_PLATFORM=xcb* ]] || [[ $said == *DISPLAY* ]]; then
        problems+=$'\n'"  without the Wayland plugin the program ended with status $status and said:"$'\n'"$said"
    fi
fi

[ -z "$problems" ] || fail "arguments or a missing display change the start:$problems"
echo "passed"
