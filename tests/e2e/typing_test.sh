#!/usr/bin/env bash
# A coefficient typed into the first row as a user types it, followed by Enter,
# appears as the parabola in the row's colour where the tracer puts it.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699
e2e_start_program "$program" "$E2E_TMP/sorinda.INI"

e2e_enter 1 A 1
xdotool key Return
e2e_wait_for_parabola 996633
echo "passed"
