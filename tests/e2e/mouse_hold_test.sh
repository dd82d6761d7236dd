#!/usr/bin/env bash
# Whatever opens a window lets go of what the mouse holds, and a drag ends when its
# button is up, whichever window got the release:
# - holding the horizontal scrollbar's right arrow, Alt+C opens the information box:
#   the bar steps once, not on to its end behind the box;
# - pressing on the picture, Alt+C, releasing on the box and closing it: plain moves
#   over the picture do not pan;
# with a row that cannot be drawn:
# - a click just below the right arrow, then within the double-click time on it: one
#   step and one box, not a run to the bar's end;
# - a drag whose pan raises the error box, released before the box is up or on the
#   box: once the box is answered, plain moves neither pan nor open boxes.
# The position shows as the y axis, a white column at 534 * position / 100 of the surface.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_with_defaults "$program"

readonly ARROW_X=554 SURFACE_LEFT=10
arrow_y() { echo $((E2E_MENU_HEIGHT + 507)); }
column_of() { echo $((534 * $1 / 100)); }

# picture_same: whether the drawing surface still shows what before.png holds; the new
# shot becomes before.png and AXIS the y axis's column(s) in it.
picture_same() {
    e2e_surface_shot "$E2E_TMP/after.png"
    CHANGED=$(e2e_differing_pixels "$E2E_TMP/before.png" "$E2E_TMP/after.png")
    AXIS=$(e2e_full_columns "$E2E_TMP/after.png" FFFFFF)
    mv "$E2E_TMP/after.png" "$E2E_TMP/before.png"
    [ "$CHANGED" -eq 0 ]
}

# settled WHAT: waits until the picture stops changing, then sees it stay so for 1.5 s
# with no box; sets AXIS.
settled() {
    SETTLING=$1
    e2e_surface_shot "$E2E_TMP/before.png"
    e2e_wait_until 5 picture_same ||
        fail "$1: the picture kept changing (by $CHANGED pixels): something still moves it"
    e2e_holds 1.5 steady
    e2e_expect_running "$1"
}
steady() {
    e2e_no_boxes Sorinda || fail "$SETTLING: another box came up (id $BOXES)"
    picture_same || fail "$SETTLING: the picture changed by $CHANGED pixels with no button held"
}

# expect_axis POSITION WHAT
expect_axis() {
    [ "$AXIS" = "$(column_of "$1")" ] ||
        fail "$2: the y axis is at column(s) '$AXIS', expected $(column_of "$1") (position $1)"
}

# plain_moves Y: five movements over the picture with no button held.
plain_moves() {
    local x
    for x in 240 260 280 300 320; do
        xdotool mousemove --window "$E2E_WINDOW" "$x" "$1" sleep 0.1
    done
}

# Holding the right arrow, Alt+C: the information box comes up while the arrow is held.
what="holding the right arrow, Alt+C"
xdotool mousemove --window "$E2E_WINDOW" "$ARROW_X" "$(arrow_y)" mousedown 1 key alt+c
info=$(e2e_wait_window 情報) || fail "$what: no information box"
# Past the scrollbar's repeat delay, still held.
sleep 1.2
xdotool mouseup 1
e2e_answer "$info" Return
settled "$what"
expect_axis 51 "$what"

# Pressing on the picture, Alt+C, releasing on the box.
what="pressing on the picture, Alt+C, releasing on the box"
y=$((E2E_MENU_HEIGHT + 200))
xdotool mousemove --window "$E2E_WINDOW" 200 "$y" mousedown 1 key alt+c
info=$(e2e_wait_window 情報) || fail "$what: no information box"
xdotool mouseup 1
e2e_answer "$info" Return
plain_moves "$y"
settled "$what, then moving"
expect_axis 51 "$what, then moving"

e2e_bad_row
e2e_answer "$E2E_BOX" Return
# Out of the double-click time of the click that raised the box.
sleep 0.6

# Just below the right arrow (on the status bar), then on the arrow's lower part, 4 pixels
# apart: a double click whose second press lands on the arrow.
what="a double click from below the right arrow onto it"
xdotool mousemove --window "$E2E_WINDOW" "$ARROW_X" $(($(arrow_y) + 9)) click 1 \
    mousemove --window "$E2E_WINDOW" "$ARROW_X" $(($(arrow_y) + 5)) click 1
box=$(e2e_wait_window Sorinda) || fail "$what: no error box"
e2e_answer "$box" Return
settled "$what"
expect_axis 52 "$what"
sleep 0.6

for release in "before the box is up" "on the box"; do
    what="a drag that raised the error box, released $release"
    if [ "$release" = "on the box" ]; then
        xdotool mousemove --window "$E2E_WINDOW" 200 "$y" mousedown 1 \
            mousemove --window "$E2E_WINDOW" 240 "$y"
        box=$(e2e_wait_window Sorinda) || fail "$what: no error box"
        xdotool mouseup 1
    else
        xdotool mousemove --window "$E2E_WINDOW" 200 "$y" mousedown 1 \
            mousemove --window "$E2E_WINDOW" 240 "$y" mouseup 1
        box=$(e2e_wait_window Sorinda) || fail "$what: no error box"
    fi
    e2e_answer "$box" Return
    settled "$what"
    before=$AXIS
    plain_moves "$y"
    settled "$what, then moving"
    [ "$AXIS" = "$before" ] ||
        fail "$what: plain moves panned the picture (y axis from column '$before' to '$AXIS')"
    sleep 0.6
done
echo "passed"
