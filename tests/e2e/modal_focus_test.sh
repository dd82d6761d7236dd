#!/usr/bin/env bash
# After a modal window closes, the keyboard is back in the entry box that had it:
# with the caret in the empty A1, a modal window opens and closes, then "1" and
# Enter typed blind draw y = x² in row 1's colour. For the copy message box, the
# options dialog, an error box and the keypad.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb

copy_box() {
    e2e_panel_click "$(e2e_a_point 1)"
    xdotool key --clearmodifiers alt+c
    local box
    box=$(e2e_wait_window '情報') || fail "no information box after the copy command"
    e2e_answer "$box" Return
}
options_dialog() {
    e2e_panel_click "$(e2e_a_point 1)"
    xdotool key --clearmodifiers alt+o
    local dialog
    dialog=$(e2e_wait_window 'オプション設定') || fail "no options dialog after the options command"
    e2e_wait_until 5 e2e_has_focus "$dialog" || fail "the options dialog did not get the keyboard focus"
    # "キャンセル"
    e2e_click "$dialog" 212 208
    e2e_wait_until 10 e2e_window_gone "$dialog" || fail "the options dialog did not close on キャンセル"
}
# The error box of a row that cannot be drawn, raised by the click into A1 that
# leaves the row; the row stays, so leaving A1 raises it once more.
error_box() {
    e2e_bad_row
    e2e_answer "$E2E_BOX" Return
}
keypad() {
    e2e_panel_click "$(e2e_a_point 1)"
    local keypad
    keypad=$(e2e_wait_window 'Input Assist') || fail "no keypad after a click into A1"
    e2e_wait_until 5 e2e_has_focus "$keypad" || fail "the keypad did not get the keyboard focus"
    # "中止"
    e2e_click "$keypad" 152 104
    e2e_wait_until 10 e2e_window_gone "$keypad" || fail "the keypad did not close on 中止"
}

for case in "copy_box 0" "options_dialog 0" "error_box 0" "keypad 1"; do
    read -r modal input_assist <<<"$case"
    e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
    sed -i "s/^InputAssist=0\r\$/InputAssist=$input_assist\r/" "$E2E_TMP/sorinda.INI"
    grep -q "^InputAssist=$input_assist" "$E2E_TMP/sorinda.INI" || fail "could not set InputAssist"
    e2e_start_program "$program" "$E2E_TMP/sorinda.INI"
    "$modal"
    xdotool type --delay 20 1
    xdotool key Return
    if [ "$modal" = error_box ]; then
        box=$(e2e_wait_window Sorinda) ||
            fail "after the error box, Enter typed into A1 did not leave it (no error box of row 3 followed)"
        e2e_answer "$box" Return
    fi
    e2e_wait_for_parabola 996633 "after the $modal closed and 1, Enter were typed"
    e2e_expect_running "after the $modal closed"
    e2e_stop_program
done
echo "passed"
