#!/usr/bin/env bash
# With a row that cannot be drawn, one press on the horizontal scrollbar's right
# arrow steps the view once and shows the error box once. The box comes up while
# the button is still held; the user lets go and answers it. After that the
# scrollbar stays where it is: no further box, no further step.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_with_defaults "$program"
e2e_bad_row
e2e_answer "$E2E_BOX" Return

# The right arrow ends the 554-pixel bar that runs along the bottom of the graph from x = 8.
xdotool mousemove --window "$E2E_WINDOW" 554 $((E2E_MENU_HEIGHT + 507)) mousedown 1
box=$(e2e_wait_window Sorinda) || fail "no error box while the scrollbar's arrow was held"
xdotool mouseup 1
e2e_answer "$box" Return
e2e_expect_running "after the error box of the scrollbar was answered"

# picture_same: whether the drawing surface still shows what before.png holds; the
# new shot becomes before.png.
picture_same() {
    e2e_surface_shot "$E2E_TMP/after.png"
    CHANGED=$(e2e_differing_pixels "$E2E_TMP/before.png" "$E2E_TMP/after.png")
    mv "$E2E_TMP/after.png" "$E2E_TMP/before.png"
    [ "$CHANGED" -eq 0 ]
}
# Where the box stood the window paints itself again first.
e2e_surface_shot "$E2E_TMP/before.png"
e2e_wait_until 3 picture_same ||
    fail "the picture kept changing (by $CHANGED pixels) after the box was answered: the scrollbar went on stepping"
steady() {
    e2e_no_boxes Sorinda || fail "another error box came up after the one of the scrollbar was answered"
    picture_same || fail "the picture changed by $CHANGED pixels after the box was answered: the scrollbar went on stepping"
}
e2e_holds 2 steady
e2e_expect_running "after the error box of the scrollbar was answered"

AXIS=$(e2e_full_columns "$E2E_TMP/before.png" FFFFFF)
[ "$AXIS" = 272 ] || fail "the y axis is at column(s) '$AXIS' after one step of the arrow, expected 272"
echo "passed"
