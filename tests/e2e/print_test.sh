# Prints the picture through the menu on a real CUPS queue that writes PDF files and
# checks where the picture stands on each page: at the queue's default resolution, on
# a resized drawing surface, and again after the queue's default resolution changed.
# Then the spooler refuses the job between the question and "はい(&Y)" (the queue
# rejects jobs; the spooler stops): an error box must say so and nothing is printed.
# Servers that misbehave in other ways are print_server_test.sh's.
# The queue is the program's default printer through PRINTER; the system's
# default printer stays as it was.
# Argument: the program's executable.
# Needs root (to run cupsd and add a queue); exits 77 (skipped) otherwise.
source "$(dirname "$0")/lib.sh"

if [ $# -ne 1 ] || [ ! -x "$1" ]; then fail "usage: $0 EXECUTABLE"; fi
[ "$(id -u)" -eq 0 ] || skip "not root"
[ -x /usr/sbin/cupsd ] || skip "cupsd is not installed"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "cups-pdf is not installed"
e2e_require lpadmin lpinfo lpstat lpoptions cupsreject cupsaccept pdftoppm pdfinfo dbus-daemon
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed"

QUEUE=SorindaE2EPDF
BACK_INI=0x00123456
BACK_RGB=563412
QUESTION_CAPTION='警告'
NOT_FINISHED='印刷を完了できません'
PNG_DPI=600  # four PNG pixels or more a picture pixel: poppler smooths a picture enlarged less
TOLERANCE=2  # PNG pixels, for the rasteriser's rounding at the picture's edges

# --- the spooler --------------------------------------------------------------
unset PRINTER LPDEST CUPS_SERVER
OWN_CUPSD=""
start_cupsd() {
    mkdir -p /run/cups
    /usr/sbin/cupsd -f >>"$E2E_TMP/cupsd.log" 2>&1 &
    E2E_PIDS+=($!)
    OWN_CUPSD=$!
    e2e_wait_until 15 cupsd_running
}
cupsd_running() { lpstat -r 2>/dev/null | grep -q 'is running'; }
if ! cupsd_running; then start_cupsd || fail "cupsd did not start"; fi

# The queue is made anew, so that a run that was killed before its cleanup (a
# timeout) leaves nothing that the next run inherits: no rejecting queue, no
# changed resolution. It becomes the default printer of the program only,
# through PRINTER, which libcups and Qt take before the system's default: the
# system's own default printer is never touched.
if lpstat -p "$QUEUE" >/dev/null 2>&1; then lpadmin -x "$QUEUE"; fi
PPD=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt.ppd/ {print $1; exit}')
[ -n "$PPD" ] || skip "no CUPS-PDF driver"
lpadmin -p "$QUEUE" -E -v cups-pdf:/ -m "$PPD" 2>"$E2E_TMP/lpadmin.log" ||
    fail "cannot add the queue: $(cat "$E2E_TMP/lpadmin.log")"
e2e_on_exit lpadmin -x "$QUEUE"
SYSTEM_DEFAULT=$(env -u PRINTER lpstat -d 2>&1)
export PRINTER=$QUEUE
QUEUE_PPD=/etc/cups/ppd/$QUEUE.ppd
[ -r "$QUEUE_PPD" ] || fail "the queue has no PPD at $QUEUE_PPD"

# The queue's default resolution as the user sees it: the marked choice of
# "Resolution" in `lpoptions -l` ("*300dpi"), the horizontal one of "600x1200dpi".
queue_dpi() {
    lpoptions -p "$QUEUE" -l | awk -F': ' '/^Resolution\// {
        n = split($2, choice, " ")
        for (i = 1; i <= n; i++) if (choice[i] ~ /^\*/) { sub(/^\*/, "", choice[i]); print choice[i] + 0 }
    }'
}

# set_queue_dpi DPI: makes DPI the queue's default resolution, in its PPD.
set_queue_dpi() {
    lpadmin -p "$QUEUE" -o "Resolution=${1}dpi" 2>>"$E2E_TMP/lpadmin.log"
    [ "$(queue_dpi)" = "$1" ] || fail "cannot make ${1} dpi the queue's default: $(lpoptions -p "$QUEUE" -l | grep '^Resolution/')"
}

# The printer's own margins on a page size, in points, "LEFT TOP RIGHT BOTTOM", from
# the PPD's imageable area: what the printer reports as the part it can print on.
ppd_margins() {
    awk -v size="$1" -F'"' '
        $1 ~ "^\\*PaperDimension " size "[/:]" { split($2, d, " ") }
        $1 ~ "^\\*ImageableArea " size "[/:]" { split($2, a, " ") }
        END { if (length(d) == 2 && length(a) == 4) print a[1], d[2] - a[4], d[1] - a[3], a[2] }' "$QUEUE_PPD"
}

# cups-pdf writes into the folder named by "Out", with ${HOME} the submitting user's home.
USER_NAME=$(id -un)
USER_HOME=$(getent passwd "$USER_NAME" | cut -d: -f6)
OUT=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n1)
OUT=${OUT:-/var/spool/cups-pdf/\$\{USER\}}
OUT=${OUT//\$\{HOME\}/$USER_HOME}
OUT=${OUT//\$\{USER\}/$USER_NAME}
pdfs() { { find "$OUT" -maxdepth 1 -name '*.pdf' 2>/dev/null || true; } | sort; }
new_pdfs() { pdfs | comm -13 "$E2E_TMP/pdfs-before.txt" -; }

# --- the program --------------------------------------------------------------
e2e_start_xvfb
# The program's boxes are read as a screen reader reads them.
e2e_start_session_bus
e2e_ini "$E2E_TMP/settings.ini" "$BACK_INI"
e2e_start_program "$1" "$E2E_TMP/settings.ini"
e2e_wait_for_surface "$BACK_RGB"

# ask_to_print: chooses "印刷(&P)" and waits for the question; sets BOX to its id.
ask_to_print() {
    pdfs >"$E2E_TMP/pdfs-before.txt"
    completed_jobs >"$E2E_TMP/jobs-before.txt"
    xdotool key --clearmodifiers alt+p
    BOX=$(e2e_wait_window "$QUESTION_CAPTION") || fail "no question before printing"
    e2e_wait_until 5 e2e_has_focus "$BOX" || fail "the question does not get the keyboard focus"
}

# print_page: prints the drawing surface as it shows now and checks the page. The
# printer reports the sheet less its own margins as the printable page, P device
# pixels wide at the queue's default resolution; the picture stands 200 device
# pixels in from the printable page's left and top edges and 200 short of its right.
print_page() {
    local dpi w h
    read -r w h _ <<<"$SURFACE"
    dpi=$(queue_dpi)
    [ -n "$dpi" ] || fail "no default resolution in: $(lpoptions -p "$QUEUE" -l | grep '^Resolution/')"
    e2e_surface_shot "$E2E_TMP/shown.png"
    ask_to_print
    xdotool key Return  # "はい(&Y)" is the default button
    e2e_wait_window_gone "$QUESTION_CAPTION" || fail "the question did not close on Return"

    new_pdf() {
        PDF=$(new_pdfs | head -n1)
        [ -n "$PDF" ] && [ -z "$(lpstat -o "$QUEUE")" ]
    }
    e2e_wait_until 90 new_pdf || fail "no PDF from $QUEUE in $OUT (jobs: $(lpstat -o))"
    e2e_on_exit "rm -f $(printf '%q' "$PDF")"
    e2e_program_running || fail "the program ended"
    [ "$(e2e_count_windows Sorinda)" -eq 1 ] || fail "a box appeared after printing"

    pdfinfo "$PDF" >"$E2E_TMP/pdfinfo.txt"
    grep -q '^Pages: *1$' "$E2E_TMP/pdfinfo.txt" || fail "not one page: $(grep Pages "$E2E_TMP/pdfinfo.txt")"
    local page_w page_h size
    read -r page_w page_h < <(sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' "$E2E_TMP/pdfinfo.txt")
    size=$(sed -n 's/^\*DefaultPageSize: *//p' "$QUEUE_PPD" | tr -d '\r')
    local margin_left margin_top margin_right
    read -r margin_left margin_top margin_right _ < <(ppd_margins "$size")
    [ -n "$margin_right" ] || fail "no imageable area for $size in $QUEUE_PPD"
    pdftoppm -r "$PNG_DPI" -png -singlefile "$PDF" "$E2E_TMP/page"

    # In device pixels: the printable page's left and top edges on the sheet, its width P.
    local left top p
    read -r left top p < <(awk -v w="$page_w" -v l="$margin_left" -v t="$margin_top" -v r="$margin_right" -v dpi="$dpi" '
        function px(pt) { return int(pt * dpi / 72 + 0.5) }
        BEGIN { print px(l), px(t), px(w) - px(l) - px(r) }')
    local right=$((p - 200)) bottom
    bottom=$((right * h / w))
    to_png() { awk -v v="$1" -v r="$PNG_DPI" -v d="$dpi" 'BEGIN { printf "%d", v * r / d + 0.5 }'; }
    local expect_left expect_top expect_right expect_bottom
    expect_left=$(to_png $((left + 200)))
    expect_top=$(to_png $((top + 200)))
    expect_right=$(to_png $((left + right)))
    expect_bottom=$(to_png $((top + bottom)))

    # Everything that is not pure white, as one box; outside it the page is white.
    local ink
    ink=$(convert "$E2E_TMP/page.png" -alpha off -bordercolor white -border 1 -format '%@' info:)
    [[ $ink =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "nothing printed on the page"
    local ink_w=${BASH_REMATCH[1]} ink_h=${BASH_REMATCH[2]}
    local ink_left=$((BASH_REMATCH[3] - 1)) ink_top=$((BASH_REMATCH[4] - 1))
    local ink_right=$((ink_left + ink_w)) ink_bottom=$((ink_top + ink_h))

    near() { [ $(($1 - $2)) -le "$TOLERANCE" ] && [ $(($2 - $1)) -le "$TOLERANCE" ]; }
    local where="${w}x${h} surface at $dpi dpi: printed ($ink_left,$ink_top)-($ink_right,$ink_bottom), expected ($expect_left,$expect_top)-($expect_right,$expect_bottom) at $PNG_DPI dpi"
    if ! { near "$ink_left" "$expect_left" && near "$ink_top" "$expect_top" &&
        near "$ink_right" "$expect_right" && near "$ink_bottom" "$expect_bottom"; }; then
        fail "$where"
    fi

    # Inside the box stands the picture of the screen, stretched and sent without loss:
    # sampled back at the centre of every picture pixel it gives the screen's pixels
    # (the fuzz allows for the PDF renderer's colour conversion only).
    convert "$E2E_TMP/page.png" -alpha off -crop "${ink_w}x${ink_h}+${ink_left}+${ink_top}" +repage \
        -sample "${w}x${h}!" "$E2E_TMP/printed.png"
    local diff
    diff=$(e2e_differing_pixels "$E2E_TMP/printed.png" "$E2E_TMP/shown.png" 3%)
    [ "$diff" -eq 0 ] || fail "$diff of $((w * h)) pixels of the printed picture differ from the screen ($where)"

    echo "$where; page $page_w x $page_h pt ($size), printer margins $margin_left $margin_top $margin_right pt, printable width P = $p device pixels"
}

# wait_for_surface W H: waits until the drawing surface shows at that size; sets SURFACE.
wait_for_surface() {
    surface_is() {
        e2e_screenshot "$E2E_TMP/screen.png"
        SURFACE=$(e2e_find_surface "$E2E_TMP/screen.png" "$BACK_RGB" "$E2E_TMP/surface.png") &&
            [ "$(e2e_size "$E2E_TMP/surface.png")" = "$1 $2" ]
    }
    e2e_wait_until 10 surface_is "$1" "$2" || fail "no ${1}x$2 drawing surface on the screen (found: ${SURFACE:-none})"
}

# The ids of the queue's jobs that the spooler has finished with, one a line.
completed_jobs() { lpstat -W completed -o "$QUEUE" 2>/dev/null | awk '{ print $1 }' | sort; }
queue_idle() { [ -z "$(lpstat -o "$QUEUE" 2>/dev/null)" ]; }

# expect_no_new_job WHAT: once the spooler holds no job of the queue, none has
# been finished since ask_to_print and no page has come.
expect_no_new_job() {
    e2e_wait_until 30 queue_idle || fail "a job is waiting although it was not to print ($1): $(lpstat -o "$QUEUE")"
    local finished
    finished=$(completed_jobs | comm -13 "$E2E_TMP/jobs-before.txt" -)
    [ -z "$finished" ] || fail "the spooler printed a job although it was not to print ($1): $finished"
    [ -z "$(new_pdfs)" ] || fail "a page was printed although it was not to print ($1): $(new_pdfs)"
}

# refused_job HOW: opens the question, lets the spooler refuse the job before
# "はい(&Y)" (HOW: reject, the queue stops accepting jobs; stop, the spooler ends),
# answers it and expects the error box with our message, and no page.
refused_job() {
    ask_to_print
    case $1 in
    reject) cupsreject "$QUEUE" ;;
    stop)
        kill "$OWN_CUPSD"
        wait "$OWN_CUPSD" 2>/dev/null || true
        ! cupsd_running || fail "cupsd still runs"
        ;;
    esac
    xdotool key Return
    local error
    error=$(e2e_wait_window Sorinda 30) || fail "no error box when the spooler refused the job ($1)"
    e2e_wait_until 10 e2e_says "$NOT_FINISHED." ||
        fail "the error box ($1) does not say '$NOT_FINISHED.': $(e2e_alert_texts 2>&1) $(cat "$E2E_TMP/atspi.log")"
    e2e_answer "$error" Return
    e2e_expect_running "after the error box ($1)"
    case $1 in
    reject) cupsaccept "$QUEUE" ;;
    stop) start_cupsd || fail "cupsd did not start again" ;;
    esac
    expect_no_new_job "$1"
    echo "refused job ($1): error box '$NOT_FINISHED.', nothing printed"
}

# --- the pages ----------------------------------------------------------------
print_page

# The client area grows by as much as the drawing surface is to grow.
read -r _ _ CLIENT_W CLIENT_H < <(e2e_client_geometry "$E2E_WINDOW")
read -r W H _ <<<"$SURFACE"
xdotool windowsize "$E2E_WINDOW" $((CLIENT_W + 760 - W)) $((CLIENT_H + 583 - H))
wait_for_surface 760 583
print_page

# Another resolution the cups-pdf driver offers: the margins stay 200 device pixels.
DEFAULT_DPI=$(queue_dpi)
OTHER_DPI=600
[ "$DEFAULT_DPI" != "$OTHER_DPI" ] || OTHER_DPI=1200
e2e_on_exit lpadmin -p "$QUEUE" -o "Resolution=${DEFAULT_DPI}dpi"
set_queue_dpi "$OTHER_DPI"
print_page
set_queue_dpi "$DEFAULT_DPI"

# --- refused jobs -------------------------------------------------------------
e2e_on_exit cupsaccept "$QUEUE"
refused_job reject
if [ -n "$OWN_CUPSD" ]; then
    # Removing the queue at the end needs the spooler, also when this case fails.
    e2e_on_exit "cupsd_running || start_cupsd"
    refused_job stop
else
    echo "the spooler was running before the test: not stopping it"
fi

[ "$(env -u PRINTER lpstat -d 2>&1)" = "$SYSTEM_DEFAULT" ] || fail "the system's default printer changed: $(env -u PRINTER lpstat -d 2>&1), was $SYSTEM_DEFAULT"
