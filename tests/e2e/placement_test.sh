#!/usr/bin/env bash
# Where the program puts its windows on a desktop, always by the outer frame that
# the window manager draws around them: the main window centred on the work area,
# the options dialog at (465, 293), the password dialog and the message boxes
# centred on the screen, the keypad centred over the main window.
source "$(dirname "$0")/lib.sh"
program=$1

# The screen of e2e_start_xvfb.
SCREEN_W=1280
SCREEN_H=1024

e2e_start_xvfb
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
# The keypad on; an administrator password, so that the options command asks first.
sed -i -e 's/^InputAssist=0\r$/InputAssist=1\r/' -e 's/^isKanriPass=0\r$/isKanriPass=1\r/' "$E2E_TMP/sorinda.INI"
printf '%s\r\n' 'KanriPass=abc' >>"$E2E_TMP/sorinda.INI"
grep -q '^InputAssist=1' "$E2E_TMP/sorinda.INI" && grep -q '^isKanriPass=1' "$E2E_TMP/sorinda.INI" ||
    fail "could not prepare the settings"

problems=""
# check NAME "X Y W H" EXPECTED_LEFT EXPECTED_TOP TOLERANCE
check() {
    local x y w h
    read -r x y w h <<<"$2"
    if (((x - $3) > $5 || ($3 - x) > $5 || (y - $4) > $5 || ($4 - y) > $5)); then
        problems+=$'\n'"  $1: outer frame ${w}x${h} at ($x, $y), expected at ($3, $4)"
        [ "$5" -eq 0 ] || problems+=" ± $5"
    fi
}
# check_centred_on_screen NAME WID
check_centred_on_screen() {
    local outer w h
    outer=$(e2e_settled_outer_geometry "$2")
    read -r _ _ w h <<<"$outer"
    check "$1" "$outer" $(((SCREEN_W - w) / 2)) $(((SCREEN_H - h) / 2)) 1
}

e2e_start_program "$program" "$E2E_TMP/sorinda.INI"
read -r area_x area_y area_w area_h <<<"$(e2e_work_area)"
main=$(e2e_settled_outer_geometry "$E2E_WINDOW")
read -r main_x main_y main_w main_h <<<"$main"
check "main window" "$main" $(((area_w - main_w) / 2 + area_x)) $(((area_h - main_h) / 2 + area_y)) 1

# The keypad at its first opening.
e2e_panel_click "$(e2e_a_point 1)"
keypad=$(e2e_wait_window 'Input Assist') || fail "no keypad after a click into A1"
outer=$(e2e_settled_outer_geometry "$keypad")
read -r _ _ w h <<<"$outer"
left=$((main_x + (main_w - w) / 2))
top=$((main_y + (main_h - h) / 2))
check "keypad over the main window at ($main_x, $main_y) ${main_w}x${main_h}" "$outer" \
    $((left < 0 ? 0 : left)) $((top < 0 ? 0 : top)) 0
e2e_answer "$keypad" Escape

xdotool key alt+c
box=$(e2e_wait_window '情報') || fail "no information box after the copy command"
check_centred_on_screen "information box 情報" "$box"
e2e_answer "$box" Return

xdotool key alt+o
box=$(e2e_wait_window '確認') || fail "no question 確認 after the options command"
check_centred_on_screen "question box 確認" "$box"
e2e_answer "$box" alt+y
dialog=$(e2e_wait_window 'パスワードダイアログ') || fail "no password dialog after answering はい"
check_centred_on_screen "password dialog" "$dialog"
e2e_answer "$dialog" Escape

xdotool key alt+o
box=$(e2e_wait_window '確認') || fail "no question 確認 after the options command"
e2e_answer "$box" alt+n
dialog=$(e2e_wait_window 'オプション設定') || fail "no options dialog after answering いいえ"
check "options dialog" "$(e2e_settled_outer_geometry "$dialog")" 465 293 0
e2e_answer "$dialog" Escape

E2E_INPUT_ASSIST=1 e2e_bad_row
check_centred_on_screen "error box" "$E2E_BOX"
e2e_answer "$E2E_BOX" Return

e2e_expect_running "after the last box"
[ -z "$problems" ] || fail "windows are misplaced:$problems"
echo "passed"
