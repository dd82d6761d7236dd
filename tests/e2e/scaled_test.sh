#!/usr/bin/env bash
# On a desktop scaled to 125 %, 150 % and 200 % the picture is drawn at the screen's
# device pixels: every grid line of width 1 comes out equally wide (one pixel at
# 125 %, two at 150 % and 200 %, the factor rounded), spaced by the zoom step
# times the scale. A window whose scaled design does not fit the screen opens
# maximised; one that fits keeps its design size.
source "$(dirname "$0")/lib.sh"
program=$1

E2E_SCREEN=1920x1080 e2e_start_xvfb
e2e_ini "$E2E_TMP/sorinda.INI" 0x00336699

# e2e_line_runs FILE row|column AT: the runs of grid-line colour (0000A0 or 000080)
# along that row or column of the image, one "first length" a line.
e2e_line_runs() {
    local geometry
    if [ "$2" = row ]; then geometry="$(identify -format '%w' "$1")x1+0+$3"; else
        geometry="1x$(identify -format '%h' "$1")+$3+0"; fi
    convert "$1" -crop "$geometry" +repage -depth 8 txt:- |
        awk -v axis="$2" 'NR > 1 {
            split($1, at, /[,:]/); i = (axis == "row") ? at[1] : at[2]
            line = ($3 == "#0000A0" || $3 == "#000080")
            if (line && inrun && i == last + 1) { last = i; next }
            if (inrun) print first, last - first + 1
            inrun = line; first = i; last = i
        } END { if (inrun) print first, last - first + 1 }'
}

# e2e_axis FILE row|column: where the white axis lies: the first full white column,
# or the first full white row.
e2e_axis() {
    if [ "$2" = column ]; then
        e2e_full_columns "$1" FFFFFF | cut -d' ' -f1
    else
        convert "$1" -rotate 90 "$E2E_TMP/rotated.png"
        e2e_full_columns "$E2E_TMP/rotated.png" FFFFFF | cut -d' ' -f1
    fi
}

# e2e_maximised: whether the window manager shows the main window maximised.
e2e_maximised() {
    local state
    state=$(xprop -id "$E2E_WINDOW" _NET_WM_STATE)
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

# check_scale FACTOR WIDTHS HEIGHTS STEP LINE: starts the program at that scale and
# finds its surface, one of WIDTHS x HEIGHTS device pixels ("any" for any size; two
# sizes where the scaled size falls on a fraction of a pixel). Halfway between the
# grid lines, along every cell row and column, each grid line crossed is LINE pixels
# wide, and the lines stand a multiple of STEP pixels apart.
check_scale() {
    local factor=$1 widths=$2 heights=$3 step=$4 line=$5
    QT_SCALE_FACTOR=$factor e2e_start_program "$program" "$E2E_TMP/sorinda.INI"
    e2e_surface_at_scale() {
        e2e_screenshot "$E2E_TMP/screen.png"
        SURFACE=$(e2e_find_surface "$E2E_TMP/screen.png" 996633 "$E2E_TMP/surface.png") || return 1
        local w h
        read -r w h _ <<<"$SURFACE"
        [[ $widths == any || " $widths " == *" $w "* ]] && [[ $heights == any || " $heights " == *" $h "* ]]
    }
    e2e_wait_until 10 e2e_surface_at_scale ||
        fail "at $factor: no $widths x $heights surface (found ${SURFACE:-none})"
    local ox oy width height
    read -r width height _ <<<"$SURFACE"
    ox=$(e2e_axis "$E2E_TMP/surface.png" column)
    oy=$(e2e_axis "$E2E_TMP/surface.png" row)
    [ -n "$ox" ] && [ -n "$oy" ] || fail "at $factor: no axes on the surface"
    # The scale numbers stand in the two steps right of the y axis and below the x
    # axis; their opaque cells hide what lies beneath, so those bands are left out.
    local axis at first length previous count=0
    for axis in row column; do
        local origin=$oy size=$height across=$ox
        [ "$axis" = column ] && origin=$ox size=$width across=$oy
        for ((at = origin % step + step / 2; at < size; at += step)); do
            ((at <= origin || at > origin + 2 * step)) || continue
            previous=""
            while read -r first length; do
                ((first + length <= across || first > across + 2 * step)) || continue
                [ "$length" = "$line" ] ||
                    fail "at $factor: a grid line $length pixels wide at $first along $axis $at (not $line)"
                [ -z "$previous" ] || [ $(((first - previous) % step)) = 0 ] ||
                    fail "at $factor: grid lines at $previous and $first along $axis $at are not $step apart"
                previous=$first
                count=$((count + 1))
            done < <(e2e_line_runs "$E2E_TMP/surface.png" "$axis" "$at")
        done
    done
    [ "$count" -gt 1000 ] || fail "at $factor: only $count grid line crossings found"
    echo "at $factor: $count grid line crossings, each $line pixels wide, $step apart"
}

check_scale 1.25 "667 668" "618 619" 19 1
! e2e_maximised || fail "at 1.25 the window opened maximised though it fits"
e2e_stop_program

check_scale 1.5 "800 801" "742 743" 23 2
! e2e_maximised || fail "at 1.5 the window opened maximised though it fits"
e2e_stop_program

check_scale 2 any any 30 2
e2e_maximised || fail "at 2 the window does not fit 1920x1080 but did not open maximised"
echo "passed"
