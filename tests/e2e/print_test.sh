# Prints the picture through the menu on a real CUPS queue that writes PDF files,
# then checks where the picture stands on the page. Argument: the program's executable.
# Needs root (to run cupsd and add a queue); exits 77 (skipped) otherwise.
source "$(dirname "$0")/lib.sh"

if [ $# -ne 1 ] || [ ! -x "$1" ]; then fail "usage: $0 EXECUTABLE"; fi
[ "$(id -u)" -eq 0 ] || skip "not root"
[ -x /usr/sbin/cupsd ] || skip "cupsd is not installed"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "cups-pdf is not installed"
e2e_require lpadmin lpinfo lpstat pdftoppm pdfinfo

QUEUE=SorindaE2EPDF
BACK_INI=0x00123456
BACK_RGB=563412
QUESTION_CAPTION='警告'
DEVICE_DPI=1200  # QPrinter::HighResolution on a CUPS queue
PNG_DPI=300      # 4 device pixels per PNG pixel
TOLERANCE=2      # PNG pixels, for the rasteriser's rounding at the picture's edges

# --- the spooler --------------------------------------------------------------
unset PRINTER LPDEST CUPS_SERVER
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    mkdir -p /run/cups
    /usr/sbin/cupsd -f >"$E2E_TMP/cupsd.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_until 15 sh -c "lpstat -r 2>/dev/null | grep -q 'is running'" || fail "cupsd did not start"
fi

PREVIOUS_DEFAULT=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
restore_default() {
    if [ -n "$PREVIOUS_DEFAULT" ] && [ "$PREVIOUS_DEFAULT" != "$QUEUE" ]; then
        lpadmin -d "$PREVIOUS_DEFAULT"
    fi
}
if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    PPD=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt.ppd/ {print $1; exit}')
    [ -n "$PPD" ] || skip "no CUPS-PDF driver"
    lpadmin -p "$QUEUE" -E -v cups-pdf:/ -m "$PPD" 2>"$E2E_TMP/lpadmin.log" ||
        fail "cannot add the queue: $(cat "$E2E_TMP/lpadmin.log")"
    e2e_on_exit lpadmin -x "$QUEUE"
fi
e2e_on_exit restore_default
lpadmin -d "$QUEUE"
[ "$(lpstat -d)" = "system default destination: $QUEUE" ] || fail "cannot make $QUEUE the default: $(lpstat -d)"

# cups-pdf writes into the folder named by "Out", with ${HOME} the submitting user's home.
USER_NAME=$(id -un)
USER_HOME=$(getent passwd "$USER_NAME" | cut -d: -f6)
OUT=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n1)
OUT=${OUT:-/var/spool/cups-pdf/\$\{USER\}}
OUT=${OUT//\$\{HOME\}/$USER_HOME}
OUT=${OUT//\$\{USER\}/$USER_NAME}
pdfs() { { find "$OUT" -maxdepth 1 -name '*.pdf' 2>/dev/null || true; } | sort; }
pdfs >"$E2E_TMP/pdfs-before.txt"

# --- the program --------------------------------------------------------------
e2e_start_xvfb
e2e_ini "$E2E_TMP/settings.ini" "$BACK_INI"
e2e_start_program "$1" "$E2E_TMP/settings.ini"

e2e_wait_for_surface "$BACK_RGB"
read -r W H _ <<<"$SURFACE"

xdotool key --clearmodifiers alt+p
BOX=$(e2e_wait_window "$QUESTION_CAPTION") || fail "no question before printing"
e2e_wait_until 5 e2e_has_focus "$BOX" || fail "the question does not get the keyboard focus"
xdotool key Return  # "はい(&Y)" is the default button
e2e_wait_window_gone "$QUESTION_CAPTION" || fail "the question did not close on Return"

new_pdf() {
    PDF=$(pdfs | comm -13 "$E2E_TMP/pdfs-before.txt" - | head -n1)
    [ -n "$PDF" ] && [ -z "$(lpstat -o "$QUEUE")" ]
}
e2e_wait_until 90 new_pdf || fail "no PDF from $QUEUE in $OUT (jobs: $(lpstat -o))"
e2e_on_exit "rm -f $(printf '%q' "$PDF")"
e2e_program_running || fail "the program ended"
[ "$(e2e_count_windows Sorinda)" -eq 1 ] || fail "a box appeared after printing"

# --- the page -----------------------------------------------------------------
pdfinfo "$PDF" >"$E2E_TMP/pdfinfo.txt"
grep -q '^Pages: *1$' "$E2E_TMP/pdfinfo.txt" || fail "not one page: $(grep Pages "$E2E_TMP/pdfinfo.txt")"
read -r PAGE_W_PT PAGE_H_PT < <(sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' "$E2E_TMP/pdfinfo.txt")
pdftoppm -r "$PNG_DPI" -png -singlefile "$PDF" "$E2E_TMP/page"

# The queue's driver declares the whole sheet printable, so the printer reports
# the page inside Qt's default margins of 10 pt on every side. In device pixels:
read -r MARGIN P < <(awk -v w="$PAGE_W_PT" -v dpi="$DEVICE_DPI" 'BEGIN {
    m = int(10 * dpi / 72 + 0.5); full = int(w * dpi / 72 + 0.5); print m, full - 2 * m }')
# The picture's edges on the printable area, then on the PNG.
RIGHT=$((P - 200))
BOTTOM=$((RIGHT * H / W))
to_png() { awk -v v="$1" -v m="$MARGIN" -v r="$PNG_DPI" -v d="$DEVICE_DPI" 'BEGIN { printf "%d", (m + v) * r / d + 0.5 }'; }
EXPECT_LEFT=$(to_png 200)
EXPECT_TOP=$(to_png 200)
EXPECT_RIGHT=$(to_png "$RIGHT")
EXPECT_BOTTOM=$(to_png "$BOTTOM")

# Everything that is not pure white, as one box; outside it the page is white.
INK=$(convert "$E2E_TMP/page.png" -alpha off -bordercolor white -border 1 -format '%@' info:)
[[ $INK =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "nothing printed on the page"
INK_W=${BASH_REMATCH[1]} INK_H=${BASH_REMATCH[2]}
INK_LEFT=$((BASH_REMATCH[3] - 1)) INK_TOP=$((BASH_REMATCH[4] - 1))
INK_RIGHT=$((INK_LEFT + INK_W)) INK_BOTTOM=$((INK_TOP + INK_H))

near() { [ $(($1 - $2)) -le "$TOLERANCE" ] && [ $(($2 - $1)) -le "$TOLERANCE" ]; }
WHERE="printed ($INK_LEFT,$INK_TOP)-($INK_RIGHT,$INK_BOTTOM), expected ($EXPECT_LEFT,$EXPECT_TOP)-($EXPECT_RIGHT,$EXPECT_BOTTOM) at $PNG_DPI dpi"
if ! { near "$INK_LEFT" "$EXPECT_LEFT" && near "$INK_TOP" "$EXPECT_TOP" &&
    near "$INK_RIGHT" "$EXPECT_RIGHT" && near "$INK_BOTTOM" "$EXPECT_BOTTOM"; }; then
    fail "$WHERE"
fi

# Inside the box stands the picture of the screen, stretched and sent without loss:
# sampled back at the centre of every picture pixel it gives the screen's pixels
# (the fuzz allows for the PDF renderer's colour conversion only).
convert "$E2E_TMP/page.png" -alpha off -crop "${INK_W}x${INK_H}+${INK_LEFT}+${INK_TOP}" +repage \
    -sample "${W}x${H}!" "$E2E_TMP/printed.png"
DIFF=$(e2e_differing_pixels "$E2E_TMP/printed.png" "$E2E_TMP/surface.png" 3%)
[ "$DIFF" -eq 0 ] || fail "$DIFF of $((W * H)) pixels of the printed picture differ from the screen"

echo "$WHERE; page $PAGE_W_PT x $PAGE_H_PT pt, printable width $P device pixels"
