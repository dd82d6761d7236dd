#!/usr/bin/env bash
# A key point named at the pointer: with y = x² in row 1 and y = x + 2 in row 2, the
# real pointer resting at the device pixel of (−1, 1) brings up a tooltip that a screen
# reader reads over the accessibility bus, and a ring around that pixel on the screen;
# the picture copied to the clipboard while the ring shows is byte for byte the one
# copied before.
source "$(dirname "$0")/lib.sh"
program=$1
e2e_require xclip

e2e_start_xvfb
e2e_start_session_bus
e2e_start_with_defaults "$program"

# The texts of the program's tooltips, as a screen reader reads them.
tooltip_texts() {
    timeout 10 /usr/bin/python3 - <<'PY'
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    for window in app or []:
        if window is not None and window.getRole() == pyatspi.ROLE_TOOL_TIP:
            print(window.name)
PY
}

tooltip_says() {
    TOOLTIP=$(tooltip_texts 2>>"$E2E_TMP/atspi.log")
    [ "$TOOLTIP" = "$1" ]
}

# copy OUT: the picture the copy command puts on the clipboard, as PNG.
copy() {
    local box
    xdotool key --clearmodifiers alt+c
    box=$(e2e_wait_window 情報) || fail "no information box after the copy command"
    xclip -selection clipboard -t image/png -o >"$1" || fail "no picture on the clipboard"
    e2e_answer "$box" Return
}

e2e_enter 1 A 1
e2e_panel_click "$(e2e_degree1_point 2)"
e2e_enter 2 A 1
e2e_enter 2 B 2
e2e_panel_click "$(e2e_a_point 1)"
read -r _ _ sx sy <<<"$SURFACE"
# The vertex and the meeting point drawn over the background.
drawn() {
    e2e_surface_shot "$E2E_TMP/drawn.png"
    [ "$(e2e_pixel "$E2E_TMP/drawn.png" 267 247)" != 996633 ] &&
        [ "$(e2e_pixel "$E2E_TMP/drawn.png" 237 217)" != 996633 ]
}
e2e_wait_until 10 drawn || fail "y = x² and y = x + 2 were not drawn"
copy "$E2E_TMP/plain.png"

# (−1, 1) at 30 pixels a unit from the origin's pixel (267, 247).
readonly PX=237 PY=217
xdotool mousemove $((sx + PX)) $((sy + PY))
e2e_wait_until 5 tooltip_says "関数 1 と関数 2 の交点 (−1, 1)" ||
    fail "resting at (−1, 1), the tooltip reads '$TOOLTIP' $(cat "$E2E_TMP/atspi.log")"

e2e_surface_shot "$E2E_TMP/ring.png"
ring=$(e2e_pixel "$E2E_TMP/ring.png" $((PX + 7)) $PY)
for at in "$((PX - 7)) $PY" "$PX $((PY + 7))" "$PX $((PY - 7))"; do
    [ "$(e2e_pixel "$E2E_TMP/ring.png" $at)" = "$ring" ] ||
        fail "the ring is not round: $ring 7 pixels right of the point, $(e2e_pixel "$E2E_TMP/ring.png" $at) at $at"
done
[ "$(e2e_pixel "$E2E_TMP/ring.png" $((PX + 5)) $PY)" = FFFFFF ] ||
    fail "no white line inside the ring: $(e2e_pixel "$E2E_TMP/ring.png" $((PX + 5)) $PY)"
[ "$ring" != "$(e2e_pixel "$E2E_TMP/drawn.png" $((PX + 7)) $PY)" ] ||
    fail "no ring around (−1, 1): the pixel beside it is $ring as before"
[ "$(e2e_pixel "$E2E_TMP/ring.png" $PX $PY)" = "$(e2e_pixel "$E2E_TMP/drawn.png" $PX $PY)" ] ||
    fail "the ring covers the point itself"

copy "$E2E_TMP/ringed.png"
cmp -s "$E2E_TMP/plain.png" "$E2E_TMP/ringed.png" ||
    fail "the picture copied with the ring shown differs from the one copied before"
e2e_expect_running "after the key point was named"
echo "passed"
