#!/usr/bin/env bash
# The real program starts with the settings file beside it, shows its drawing surface
# at the designed size in the background colour of that file, and closes through
# "終了(&X)".
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_with_defaults "$program"

xdotool key alt+x
e2e_wait_until 10 e2e_program_ended ||
    fail "the program did not end after 終了(&X)"
echo "passed"
