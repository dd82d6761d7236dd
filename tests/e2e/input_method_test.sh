#!/usr/bin/env bash
# A Japanese desktop's input method (fcitx5 with Mozc) switched on, as a pupil has it:
# 1.5 typed into a box stays 1.5 and draws its parabola; 1.5 typed on the keypad opened
# by F4 in A3 stays 1.5 too and draws row 3's parabola; a lone Alt visibly arms the
# menu bar and Escape leaves it with nothing lost; Alt+1 typed in the middle of a word,
# then Enter, leave the program running with its rows. Each part runs in a program of
# its own, and all parts run even when one fails. As root, the test runs as an
# ordinary user that it creates and removes (Mozc refuses root).
source "$(dirname "$0")/lib.sh"
e2e_as_ordinary_user "$@"
program=$1

e2e_start_xvfb
e2e_start_input_method
failures=()

# part NAME FUNCTION: runs one part in a program of its own; a part returns 1 after
# putting what went wrong in WRONG.
part() {
    WRONG=""
    e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
    [ "$2" != keypad_in_a3 ] || sed -i 's/^InputAssist=0/InputAssist=1/' "$E2E_TMP/sorinda.INI"
    e2e_start_program "$program" "$E2E_TMP/sorinda.INI"
    if "$2"; then
        echo "passed: $1"
    else
        echo "FAILED: $1: $WRONG" >&2
        failures+=("$1")
    fi
    e2e_stop_program
}

# parabola_of_1_5 [RRGGBB]: y = 1.5x² of row 1 (or of the row in that colour) at zoom 2,
# where the tracer puts it (origin (267, 247), 30 pixels a unit, k pixels right of the
# y axis at k²/20 above it): segments start at k = 15, 30 and 60 on either side, and at
# k = 3 on the flat stretch. (296, 219) lies on y = x². Leaves what is wrong in DRAWN.
parabola_of_1_5() {
    local row_colour=${1:-00FF00}
    e2e_screenshot "$E2E_TMP/screen.png"
    DRAWN=" no drawing surface"
    e2e_find_surface "$E2E_TMP/screen.png" 996633 "$E2E_TMP/surface.png" >/dev/null || return 1
    local point x y colour
    DRAWN=""
    for point in "282 236" "252 236" "297 202" "237 202" "327 67" "207 67" "270 247"; do
        read -r x y <<<"$point"
        colour=$(e2e_pixel "$E2E_TMP/surface.png" "$x" "$y")
        [ "$colour" = "$row_colour" ] || DRAWN+=" pixel ($x, $y) is $colour;"
    done
    [ "$(e2e_pixel "$E2E_TMP/surface.png" 296 219)" != "$row_colour" ] || DRAWN+=" (296, 219) of y = x² is drawn;"
    [ -z "$DRAWN" ]
}

# The menu bar as it shows now, into FILE.
menu_bar_shot() {
    local x y w h
    read -r x y w h <<<"$(e2e_client_geometry "$E2E_WINDOW")"
    e2e_screenshot "$E2E_TMP/screen.png"
    convert "$E2E_TMP/screen.png" -crop "${w}x${E2E_MENU_HEIGHT}+${x}+${y}" +repage -alpha off "$1"
}

# menu_bar_changed: whether the menu bar differs from before.png, leaving the changed
# area ("WxH+X+Y") in CHANGED.
menu_bar_changed() {
    menu_bar_shot "$E2E_TMP/menu.png"
    CHANGED=$(convert "$E2E_TMP/before.png" "$E2E_TMP/menu.png" -compose difference -composite \
        -threshold 0 -format "%@" info: 2>/dev/null)
    [ "$(e2e_differing_pixels "$E2E_TMP/before.png" "$E2E_TMP/menu.png")" -gt 0 ]
}

menu_bar_as_before() { ! menu_bar_changed; }

# Row 1 gets y = x², typed with the method off.
first_row() {
    e2e_input_method_off
    e2e_enter 1 A 1
    xdotool key Return
    e2e_wait_for_parabola 996633 "after 1 and Enter with the method off"
}

# Mozc switched on for every input context (the profile shares one state), as a pupil
# leaves it on: fcitx5 reports it active. The program's number boxes keep it out, so
# it runs no Mozc for any of them: fcitx5 names Mozc for no context of the program's.
mozc_on() {
    fcitx5-remote -o
    e2e_wait_until 10 method_active || fail "Mozc did not come on (state $(fcitx5-remote))"
}
method_active() { [ "$(fcitx5-remote 2>/dev/null)" = 2 ]; }
mozc_runs() { [ "$(fcitx5-remote -n 2>/dev/null)" = mozc ]; }

# mozc_kept_out WHERE: whether, with the method still active, fcitx5 runs Mozc for no
# context of the program's; adds what is wrong to WRONG.
mozc_kept_out() {
    method_active || WRONG+=" the method went off in $1;"
    ! mozc_runs || WRONG+=" fcitx5 runs Mozc for $1;"
}

typing() {
    mozc_on
    e2e_panel_click "$(e2e_a_point 1)"
    xdotool type --delay 50 1.5
    mozc_kept_out A1
    xdotool key Return
    if ! e2e_wait_until 5 parabola_of_1_5; then
        WRONG+=" no parabola of 1.5 after 1.5 and Enter:$DRAWN"
        return 1
    fi
    xdotool key shift+Tab ctrl+c
    e2e_wait_until 5 e2e_copied 1.5 || WRONG+=" A1 holds '$(xclip -selection clipboard -o 2>/dev/null)', not 1.5;"
    [ -z "$WRONG" ]
}

# F4 in A3, 1.5, Return, Return, Tab with Mozc on, as a pupil types on the keypad: its
# box keeps the method out as the coefficient boxes do, so the first Return confirms
# "1.5" as typed, the second walks on to A4, Tab to A5, and row 3 (red) draws y = 1.5x².
# Mozc composed "１．５" there once, which the first Return confirmed and the second put
# into A3, where it drew y = 0 without a word.
keypad_in_a3() {
    mozc_on
    # A1 has the keyboard; the Enter chain walks to A3 (degree 2 shows no b box).
    xdotool key Return
    xdotool key Return
    xdotool key F4
    local keypad
    keypad=$(e2e_wait_window 'Input Assist') || fail "no keypad after F4 in A3"
    e2e_wait_until 5 e2e_has_focus "$keypad" || fail "the keypad did not get the keyboard focus"
    # fcitx5 takes up a context that accepts it a moment after the focus arrives; a
    # pupil's first key comes later than that.
    e2e_wait_until 2 mozc_runs || true
    xdotool type --delay 50 1.5
    mozc_kept_out "the keypad's box"
    xdotool key Return
    if ! e2e_wait_until 3 e2e_window_gone "$keypad"; then
        WRONG+=" the keypad stayed open at the first Return, which confirmed a composed word;"
        xdotool key Return
        e2e_wait_until 10 e2e_window_gone "$keypad" || fail "the keypad did not close at the second Return"
        e2e_wait_until 5 e2e_has_focus "$E2E_WINDOW" || fail "the main window did not get the keyboard back"
    else
        e2e_wait_until 5 e2e_has_focus "$E2E_WINDOW" || fail "the main window did not get the keyboard back"
        xdotool key Return
    fi
    xdotool key Tab
    e2e_wait_until 5 parabola_of_1_5 FF0000 || WRONG+=" row 3 draws no y = 1.5x²:$DRAWN"
    e2e_no_boxes Sorinda || WRONG+=" a box came up ($BOXES);"
    # Back from A5 to A3 (Tab and Shift+Tab skip the hidden b boxes).
    xdotool key shift+Tab shift+Tab ctrl+a ctrl+c
    e2e_wait_until 5 e2e_copied 1.5 || WRONG+=" A3 holds '$(xclip -selection clipboard -o 2>/dev/null)', not 1.5;"
    [ -z "$WRONG" ]
}

# The method on for the box that has the keyboard, if it takes the method at all.
method_on() { fcitx5-remote -o; }

lone_alt() {
    first_row
    method_on
    menu_bar_shot "$E2E_TMP/before.png"
    xdotool key alt
    if ! e2e_wait_until 5 menu_bar_changed; then
        WRONG="the menu bar looks as before after a lone Alt"
        return 1
    fi
    # The highlight lies on the first item, "終了(&X)", at the bar's left end.
    local w h x y
    [[ $CHANGED =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no changed area: $CHANGED"
    read -r w h x y <<<"${BASH_REMATCH[*]:1}"
    if [ "$x" -gt 10 ] || [ $((x + w)) -gt 120 ]; then
        WRONG="the lone Alt changed the menu bar at $CHANGED, not at its first item"
        return 1
    fi
    xdotool key Escape
    if ! e2e_wait_until 5 menu_bar_as_before; then
        WRONG="the menu bar still shows a change at $CHANGED after Escape"
        return 1
    fi
    # Nothing lost: the keyboard is back in A2, where Enter walks on.
    xdotool key Return
    e2e_holds 1 e2e_program_running || {
        WRONG="the program ended at Enter after Escape"
        return 1
    }
    e2e_wait_for_parabola 996633 "after the lone Alt and Escape"
}

alt_1_mid_word() {
    first_row
    # In A2, as a pupil starts a word with the method on and reaches for Alt+1.
    method_on
    xdotool type --delay 50 ab
    xdotool key alt+1
    xdotool key Return
    e2e_holds 2 e2e_program_running || {
        WRONG="the program ended at Alt+1 and Enter typed in a word"
        return 1
    }
    e2e_wait_for_parabola 996633 "after Alt+1 and Enter typed in a word"
}

part "typing 1.5 with the method on" typing
part "1.5 on the keypad of A3 with the method on" keypad_in_a3
part "a lone Alt, then Escape" lone_alt
part "Alt+1 in a word, then Enter" alt_1_mid_word

[ ${#failures[@]} -eq 0 ] || fail "${#failures[@]} of 4 parts failed: ${failures[*]}"
echo "passed"
