#!/usr/bin/env bash
# A coefficient typed into the first row as a user types it, followed by Enter,
# appears as the parabola in the row's colour where the tracer puts it.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
e2e_start_program "$program" "$E2E_TMP/sorinda.INI"

eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW" | grep -E '^(WIDTH|HEIGHT)=')"
menu=$((HEIGHT - 534))
# The A box of row 1: right panel at 562, row panel at 5, box at 58; 10 + 11 down.
xdotool mousemove --window "$E2E_WINDOW" 650 $((menu + 31)) click 1
xdotool type --delay 20 '1'
xdotool key Return
sleep 0.5

e2e_screenshot "$E2E_TMP/shot.png"
e2e_find_surface "$E2E_TMP/shot.png" 996633 "$E2E_TMP/surface.png" >/dev/null ||
    fail "drawing surface not found"
# y = x² at zoom 2: the 30th segment starts at (296, 219), mirrored at (238, 219);
# (270, 247) lies on the first, flat stretch along the x axis.
for point in "296 219" "238 219" "270 247" "353 1"; do
    read -r x y <<<"$point"
    colour=$(e2e_pixel "$E2E_TMP/surface.png" "$x" "$y")
    [ "$colour" = "00FF00" ] || fail "pixel ($x, $y) is $colour, expected row 1's 00FF00"
done
echo "passed"
