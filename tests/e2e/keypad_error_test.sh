#!/usr/bin/env bash
# An error raised while the modal keypad is open is shown at once: with a row that
# cannot be drawn, a resize of the main window behind the open keypad brings up the
# error box while the keypad is still open. Both close; the program goes on.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
sed -i 's/^InputAssist=0\r$/InputAssist=1\r/' "$E2E_TMP/sorinda.INI"
grep -q '^InputAssist=1' "$E2E_TMP/sorinda.INI" || fail "could not switch the keypad on"
e2e_start_program "$program" "$E2E_TMP/sorinda.INI"
E2E_INPUT_ASSIST=1 e2e_bad_row
e2e_answer "$E2E_BOX" Return

# The focus is in A1 already: this click opens the keypad and leaves no box. It waits
# out the double-click time since the click that raised the box, or it would be
# the second half of a double click, which opens nothing.
sleep 0.6
e2e_panel_click "$(e2e_a_point 1)"
keypad=$(e2e_wait_window 'Input Assist') || fail "no keypad after a click into A1"
e2e_wait_until 5 e2e_has_focus "$keypad" || fail "the keypad did not get the keyboard focus"

xdotool windowsize "$E2E_WINDOW" 900 700
box=$(e2e_wait_window Sorinda 5) || fail "no error box within 5 s of the resize while the keypad was open"
! e2e_window_gone "$keypad" || fail "the keypad closed when the error box came up"
e2e_answer "$box" Return
e2e_expect_running "after the error box was answered"
! e2e_window_gone "$keypad" || fail "the keypad closed when the error box was answered"

# "中止"
e2e_click "$keypad" 152 104
e2e_wait_until 10 e2e_window_gone "$keypad" || fail "the keypad did not close on 中止"
e2e_expect_no_window 1.5 Sorinda "after the keypad was closed: the resize's error was shown twice"
e2e_expect_running "after the keypad was closed"
echo "passed"
