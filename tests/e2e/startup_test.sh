#!/usr/bin/env bash
# The real program starts with the settings file beside it, shows its drawing surface
# at the designed size in the background colour of that file, and closes through
# "終了(&X)".
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
e2e_start_program "$program" "$E2E_TMP/sorinda.INI"
sleep 0.5

e2e_screenshot "$E2E_TMP/shot.png"
box=$(e2e_find_surface "$E2E_TMP/shot.png" 996633 "$E2E_TMP/surface.png") ||
    fail "no pixel in the background colour 996633"
read -r w h _ _ <<<"$box"
[ "$w $h" = "534 495" ] || fail "drawing surface is ${w}x${h}, expected 534x495"

e2e_focus_main_window
xdotool key alt+x
e2e_wait_until 10 bash -c "! kill -0 $E2E_PROGRAM_PID 2>/dev/null" ||
    fail "the program did not end after 終了(&X)"
echo "passed"
