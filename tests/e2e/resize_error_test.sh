#!/usr/bin/env bash
# With a row that cannot be drawn, every change of the main window's size (a resize,
# a maximise and a restore through the title bar) shows the error box once; the
# program goes on after each OK and no further box follows.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
e2e_start_program "$program" "$E2E_TMP/sorinda.INI"
e2e_bad_row
e2e_answer "$E2E_BOX" Return

maximised() { xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
restored() { ! maximised; }

double_click_title() {
    local x y w h top
    read -r x y w h <<<"$(e2e_outer_geometry "$E2E_WINDOW")"
    read -r _ _ top _ <<<"$(e2e_frame_extents "$E2E_WINDOW")"
    xdotool mousemove $((x + w / 2)) $((y + top / 2)) click --repeat 2 --delay 80 1
}

for change in resize maximise restore; do
    case $change in
    resize) xdotool windowsize "$E2E_WINDOW" 900 700 ;;
    maximise)
        double_click_title
        e2e_wait_until 5 maximised || fail "a double click on the title bar did not maximise the window"
        ;;
    restore)
        double_click_title
        e2e_wait_until 5 restored || fail "a double click on the title bar did not restore the window"
        ;;
    esac
    box=$(e2e_wait_window Sorinda) || fail "no error box after the $change"
    e2e_answer "$box" Return
    e2e_expect_no_window 1.5 Sorinda "again after the error box of the $change was answered"
    e2e_expect_running "after the error box of the $change was answered"
done
echo "passed"
