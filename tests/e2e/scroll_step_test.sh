#!/usr/bin/env bash
# A click with any mouse button in the horizontal scrollbar's trough, right of the
# thumb, moves the view by one step and does nothing else (no jump to the clicked
# place, no context menu). At position 50 the y axis stands at column 267 of the
# 534-pixel drawing surface, at 51 on column 272 (534 * 51 / 100, truncated).
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699

y_axis() {
    e2e_surface_shot "$E2E_TMP/now.png"
    AXIS=$(e2e_full_columns "$E2E_TMP/now.png" FFFFFF)
}
axis_at() { y_axis && [ "$AXIS" = "$1" ]; }

problems=""
for click in "2 middle" "3 right" "1 left"; do
    read -r button name <<<"$click"
    e2e_start_program "$program" "$E2E_TMP/sorinda.INI"
    e2e_wait_for_surface 996633
    axis_at 267 || fail "at the start the y axis is at column(s) '$AXIS', not 267"
    # The bar runs along the bottom of the graph, 554 pixels from x = 8; its thumb
    # is in the middle.
    e2e_click "$E2E_WINDOW" 420 $((E2E_MENU_HEIGHT + 507)) "$button"
    if ! e2e_wait_until 3 axis_at 272; then
        problems+=$'\n'"  after a $name click the y axis is at column(s) '$AXIS', expected 272"
    elif ! e2e_holds 0.5 axis_at 272; then
        problems+=$'\n'"  after a $name click the y axis reached 272, then moved on to '$AXIS'"
    fi
    others=$(e2e_other_windows)
    [ -z "$others" ] || problems+=$'\n'"  a $name click opened a window ($(xdotool getwindowname "$others"))"
    e2e_expect_running "after a $name click in the scrollbar"
    e2e_stop_program
done
[ -z "$problems" ] || fail "one click in the scrollbar's trough right of the thumb:$problems"
echo "passed"
