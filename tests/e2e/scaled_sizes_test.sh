#!/usr/bin/env bash
# At every scale factor a desktop offers (QT_SCALE_FACTOR 1.25 to 3, and 128 dpi
# from the X resources) and at window sizes whose layout size is fractional, the
# picture is exactly the device pixels the drawing surface shows: the clipboard's
# picture equals a screenshot of the surface, pixel for pixel and in size. A drag
# across half the surface, counted in device pixels, pans by exactly 50, and a drag
# back by as many pixels puts the axis where it stood.
source "$(dirname "$0")/lib.sh"
program=$1
e2e_require xclip

# Room for the design at 300 %, so that no window opens maximised.
E2E_SCREEN=2600x2000 e2e_start_xvfb

# Grid lines in the background colour: the surface is then the background colour's
# bounding box, with a white axis cross and white numbers on it.
printf '%s\r\n' '[Color]' 'GBack=0x00123456' 'GLine1=0x00123456' 'GLine2=0x00123456' \
    'GXYLine=clWhite' 'GMem=clWhite' '[Size]' 'GLine1=1' 'GLine2=1' 'GXYLine=1' 'PlotLine=1' \
    '[Window]' 'WinMax=0' 'InputAssist=0' '[Kanri]' 'isKanriPass=0' >"$E2E_TMP/sorinda.INI"
BACK_RGB=563412

e2e_window_shot() { import -window "$E2E_WINDOW" "$1"; }

# The surface in a screenshot of the window, "W H X Y", and its pixels in surface.png.
# The right panel with the vertical scrollbar (228 layout pixels) and the status bar
# with the horizontal one (35) are left out: the smoothed edges of the rows' texts may
# have the background's colour, and so may a last row of the window that lies beyond
# its whole layout pixels, which keeps what an earlier, larger surface left there.
e2e_window_surface() {
    e2e_window_shot "$E2E_TMP/window.png"
    local w h
    read -r w h <<<"$(e2e_size "$E2E_TMP/window.png")"
    convert "$E2E_TMP/window.png" -crop "$(awk -v w="$w" -v h="$h" -v f="$FACTOR" \
        'BEGIN { printf "%dx%d+0+0", w - 228 * f, h - 35 * f }')" +repage "$E2E_TMP/left.png"
    SURFACE=$(e2e_find_surface "$E2E_TMP/left.png" "$BACK_RGB" "$E2E_TMP/surface.png")
}

# Whether the surface on the screen equals the clipboard's picture.
e2e_surface_is_clip() {
    e2e_window_surface || return 1
    [ "$(e2e_size "$E2E_TMP/surface.png")" = "$(e2e_size "$E2E_TMP/clip.png")" ] &&
        [ "$(e2e_differing_pixels "$E2E_TMP/clip.png" "$E2E_TMP/surface.png")" = 0 ]
}

# Whether the client is near WIDTH x HEIGHT (Qt may round a size to whole layout
# pixels) and the same as at the last call.
e2e_client_settled() {
    local now w h
    now=$(e2e_client_geometry "$E2E_WINDOW")
    read -r _ _ w h <<<"$now"
    [ "$now" = "${CLIENT:-}" ] && ((w >= $1 - 3 && w <= $1 && h >= $2 - 3 && h <= $2)) && return 0
    CLIENT=$now
    sleep 0.2
    return 1
}

# The full white columns (rows with "rows") of the surface: the y axis (x axis).
e2e_axis_at() {
    local image=$E2E_TMP/surface.png
    if [ "$1" = rows ]; then
        convert "$image" -rotate 90 "$E2E_TMP/rotated.png"
        image=$E2E_TMP/rotated.png
    fi
    e2e_full_columns "$image" FFFFFF
}

e2e_axis_gone() { e2e_window_surface && [ -z "$(e2e_axis_at "$1")" ]; }
e2e_axis_back() { e2e_window_surface && [ "$(e2e_axis_at "$1")" = "$2" ]; }

# check_size LABEL WIDTH HEIGHT: resizes the client to WIDTH x HEIGHT device pixels,
# copies the picture and compares it with the surface on the screen; then, when the
# surface's width (or else height) is even, drags from its first pixel right (down)
# by half of it, which pans from 50 to exactly 100: the axis leaves the surface; and
# back.
check_size() {
    local label=$1 width=$2 height=$3
    CLIENT=""
    xdotool windowsize "$E2E_WINDOW" "$width" "$height"
    e2e_wait_until 10 e2e_client_settled "$width" "$height" ||
        fail "$label: the client is $(e2e_client_geometry "$E2E_WINDOW"), not near $width x $height"
    label+=" (${CLIENT#* * })"
    e2e_wait_until 10 e2e_window_surface || fail "$label: no surface in the window"
    xdotool key --clearmodifiers alt+c
    local box
    box=$(e2e_wait_window '情報') || fail "$label: no information box after the copy command"
    xclip -selection clipboard -t image/png -o >"$E2E_TMP/clip-alpha.png" || fail "$label: the clipboard has no picture"
    convert "$E2E_TMP/clip-alpha.png" -alpha off "$E2E_TMP/clip.png"
    e2e_answer "$box" Return
    e2e_wait_until 10 e2e_surface_is_clip ||
        fail "$label: the clipboard's picture ($(e2e_size "$E2E_TMP/clip.png")) is not the surface on the screen (${SURFACE:-none}, $(e2e_differing_pixels "$E2E_TMP/clip.png" "$E2E_TMP/surface.png" 2>/dev/null || echo 'another size') pixels differ)"
    local w h x y cx cy
    read -r w h x y <<<"$SURFACE"
    read -r cx cy _ <<<"$(e2e_client_geometry "$E2E_WINDOW")"
    local dx=0 dy=0 axis=columns
    if ((w % 2 == 0)); then dx=$((w / 2)); elif ((h % 2 == 0)); then dy=$((h / 2)) axis=rows; else
        echo "$label: surface $w x $h, the same pixels as the clipboard (no drag: both odd)"
        return
    fi
    local before
    before=$(e2e_axis_at "$axis")
    [ -n "$before" ] || fail "$label: no axis on the surface before the drag"
    xdotool mousemove $((cx + x)) $((cy + y)) mousedown 1 mousemove $((cx + x + dx)) $((cy + y + dy)) mouseup 1
    e2e_wait_until 10 e2e_axis_gone "$axis" ||
        fail "$label: a drag by $dx, $dy of a $w x $h surface did not pan the axis off it"
    # Back by as many device pixels, from where the last drag ended: the axis stands
    # where it stood.
    xdotool mousedown 1 mousemove $((cx + x)) $((cy + y)) mouseup 1
    e2e_wait_until 10 e2e_axis_back "$axis" "$before" ||
        fail "$label: a drag back by $dx, $dy put the axis at $(e2e_axis_at "$axis"), not at $before"
    echo "$label: surface $w x $h, the same pixels as the clipboard; a drag by $dx, $dy panned by 50"
    DRAGS=$((DRAGS + 1))
}

# check_factor LABEL FACTOR WIDTHxHEIGHT...: the program at the scale of the
# environment, which must be FACTOR (its design client 774 layout pixels wide), at
# each client size.
check_factor() {
    local label=$1 size client
    FACTOR=$2
    shift 2
    e2e_start_program "$program" "$E2E_TMP/sorinda.INI"
    client=$(e2e_client_geometry "$E2E_WINDOW" | cut -d' ' -f3)
    awk -v c="$client" -v f="$FACTOR" 'BEGIN { exit !(c >= 774 * f - 1 && c <= 774 * f + 1) }' ||
        fail "$label: the design client is $client device pixels wide, not 774 x $FACTOR"
    for size in "$@"; do check_size "$label, client $size" "${size%x*}" "${size#*x}"; done
    e2e_stop_program
}

# Client sizes, most of them fractional in layout pixels; two at 125 %, and a narrow
# window at 225 %.
DRAGS=0
for scale in 1.25:1430x1097:1203x912 1.5:1051x841 1.75:1227x981 2:1403x1121 2.25:1577x1261:1203x912 \
    2.5:1753x1401 3:2103x1681; do
    IFS=: read -r factor sizes <<<"$scale"
    QT_SCALE_FACTOR=$factor check_factor "at $factor" "$factor" ${sizes//:/ }
done

# 128 dpi in the X resources gives 133 %.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t128\n')"
check_factor "at 128 dpi" 1.3333 935x747
[ "$DRAGS" -ge 4 ] || fail "only $DRAGS surfaces with an even side to drag across"
echo "passed"
