# Copies the picture to the real X clipboard through the menu and reads it back
# with another client while the program runs. Argument: the program's executable.
source "$(dirname "$0")/lib.sh"

if [ $# -ne 1 ] || [ ! -x "$1" ]; then fail "usage: $0 EXECUTABLE"; fi
e2e_require xclip

# A background found nowhere else on the screen marks the drawing surface.
BACK_INI=0x00123456
BACK_RGB=563412
INFO_CAPTION='情報'

e2e_start_xvfb
e2e_ini "$E2E_TMP/settings.ini" "$BACK_INI"
e2e_start_program "$1" "$E2E_TMP/settings.ini"

e2e_wait_for_surface "$BACK_RGB"

# Something of the clipboard's own beforehand, so the copy has to replace it.
printf 'not a picture' | xclip -selection clipboard -i
xclip -selection clipboard -o | grep -q 'not a picture' || fail "could not prime the clipboard"

xdotool key --clearmodifiers alt+c
BOX=$(e2e_wait_window "$INFO_CAPTION") || fail "no information box after the copy command"

# Read while the box is still open: the copy comes before the message.
xclip -selection clipboard -t TARGETS -o >"$E2E_TMP/targets.txt" || fail "the clipboard has no owner"
grep -qx 'image/png' "$E2E_TMP/targets.txt" || fail "no PNG on the clipboard: $(tr '\n' ' ' <"$E2E_TMP/targets.txt")"
xclip -selection clipboard -t image/png -o >"$E2E_TMP/clip.png"

e2e_wait_until 5 e2e_has_focus "$BOX" || fail "the information box does not get the keyboard focus"
xdotool key Return
e2e_wait_window_gone "$INFO_CAPTION" || fail "the information box did not close on Return"

[ "$(e2e_size "$E2E_TMP/clip.png")" = "534 495" ] ||
    fail "clipboard picture is $(e2e_size "$E2E_TMP/clip.png"), not 534 495"
convert "$E2E_TMP/clip.png" -alpha off "$E2E_TMP/clip-rgb.png"
DIFF=$(e2e_differing_pixels "$E2E_TMP/clip-rgb.png" "$E2E_TMP/surface.png")
[ "$DIFF" -eq 0 ] || fail "$DIFF pixels of the clipboard picture differ from the drawing surface"

e2e_program_running || fail "the program ended"
[ "$(e2e_count_windows Sorinda)" -eq 1 ] || fail "an error box appeared"
echo "clipboard picture matches the drawing surface at ${SURFACE}"
