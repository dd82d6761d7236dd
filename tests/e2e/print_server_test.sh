# Prints through the menu while the print server, named by CUPS_SERVER, misbehaves
# in one way after another (fake_print_server.py plays each): for every server the
# window must keep answering (the program serves its clipboard within a moment),
# the one error box that follows must say what happened, no question comes and
# nothing is handed over to print; a slow one shows the box "印刷" meanwhile. Last,
# a server that never answers against the real deadline, and the program ending
# while a print it stopped waiting for is still stuck.
# Argument: the program's executable.
source "$(dirname "$0")/lib.sh"

if [ $# -ne 1 ] || [ ! -x "$1" ]; then fail "usage: $0 EXECUTABLE"; fi
e2e_require xclip dbus-daemon
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed"

FAKE=$(dirname "$0")/fake_print_server.py
SOCKET=$E2E_TMP/print-server.sock
BACK_INI=0x00123456
BACK_RGB=563412
TEST_DEADLINE=3     # seconds: the program's deadlines under SORINDA_TEST_PRINT_DEADLINE
REAL_DEADLINE=10    # seconds: the program's own deadline for finding the printer
SLACK=3             # seconds beyond a deadline until the error box is up, on a loaded machine
ANSWER_WITHIN=2     # seconds the program may take to serve its clipboard while it waits
RETURNED='印刷サーバーがエラーを返しました'

# Only the fake server may be asked: no printer of the machine's, no default of the user's.
unset PRINTER LPDEST
export CUPS_SERVER=$SOCKET

FAKE_PID=""
# start_server MODE: (re)starts the fake server on the one socket the program knows.
start_server() {
    stop_server
    rm -f "$SOCKET" "$SOCKET.log"
    /usr/bin/python3 "$FAKE" "$1" "$SOCKET" 2>"$E2E_TMP/server.log" &
    FAKE_PID=$!
    E2E_PIDS+=("$FAKE_PID")
    e2e_wait_until 10 test -S "$SOCKET" || fail "the fake server ($1) did not start: $(cat "$E2E_TMP/server.log")"
}
stop_server() {
    [ -n "$FAKE_PID" ] || return 0
    kill "$FAKE_PID" 2>/dev/null || true
    wait "$FAKE_PID" 2>/dev/null || true
    FAKE_PID=""
}

# The program serves the picture it copied: it answers while it waits. Sets
# ANSWERED to the milliseconds the answer took.
clipboard_answers() {
    local start=${EPOCHREALTIME//[!0-9]/}
    timeout "$ANSWER_WITHIN" xclip -selection clipboard -t image/png -o >/dev/null 2>&1 || return 1
    ANSWERED=$(((${EPOCHREALTIME//[!0-9]/} - start) / 1000))
}

# Whether the server was asked to take a job (Print-Job 0x0002, Create-Job 0x0005).
job_handed_over() { grep -qE 'op=0x000[25]$' "$SOCKET.log" 2>/dev/null; }

# print_against MODE TEXT SLOW DEADLINE: prints while the server plays MODE and expects
# the error box saying TEXT within DEADLINE + SLACK seconds; SLOW (yes/no) tells
# whether the wait lasts long enough for the box "印刷" to show.
print_against() {
    local mode=$1 text=$2 slow=$3 deadline=$4
    start_server "$mode"
    local start
    start=${EPOCHREALTIME//[!0-9]/}
    xdotool key --clearmodifiers alt+p
    local during="with the error box up"
    if [ "$slow" = yes ]; then
        local box
        box=$(e2e_wait_window '印刷' 2) || fail "$mode: no box '印刷' while the program waits"
        e2e_wait_until 5 e2e_has_focus "$box" || fail "$mode: the box '印刷' does not get the keyboard focus"
        clipboard_answers || fail "$mode: the program did not serve its clipboard within $ANSWER_WITHIN s while it waits"
        during="while it waits"
    fi
    local error held
    error=$(e2e_wait_window Sorinda $((deadline + SLACK))) || fail "$mode: no error box within $((deadline + SLACK)) s"
    held=$(((${EPOCHREALTIME//[!0-9]/} - start) / 1000))
    if [ "$slow" = no ]; then
        clipboard_answers || fail "$mode: the program did not serve its clipboard within $ANSWER_WITHIN s"
    fi
    e2e_wait_until 10 e2e_says "$text" ||
        fail "$mode: the error box does not say '$text': $(e2e_alert_texts 2>&1) $(cat "$E2E_TMP/atspi.log")"
    [ "$(e2e_count_windows '警告')" -eq 0 ] || fail "$mode: the question came"
    [ "$(e2e_count_windows '印刷')" -eq 0 ] || fail "$mode: the box '印刷' stays with the error box"
    local others
    others=$(e2e_other_windows | grep -vx "$error" || true)
    [ -z "$others" ] || fail "$mode: another window showed with the error box: $(for w in $others; do xdotool getwindowname "$w"; done)"
    e2e_answer "$error" Return
    e2e_expect_running "after the error box ($mode)"
    ! job_handed_over || fail "$mode: a job was handed over: $(cat "$SOCKET.log")"
    echo "$mode: error box '$text' after $held ms; clipboard served in $ANSWERED ms $during; nothing printed"
}

e2e_start_xvfb
e2e_start_session_bus
e2e_ini "$E2E_TMP/settings.ini" "$BACK_INI"

# The picture on the clipboard, so the program has a clipboard to serve.
copy_picture() {
    xdotool key --clearmodifiers alt+c
    local info
    info=$(e2e_wait_window '情報') || fail "no box after copying"
    e2e_answer "$info" Return
}

start_server silent
SORINDA_TEST_PRINT_DEADLINE=$TEST_DEADLINE e2e_start_program "$1" "$E2E_TMP/settings.ini"
e2e_wait_for_surface "$BACK_RGB"
copy_picture

while read -r mode slow text; do
    print_against "$mode" "$text" "$slow" "$TEST_DEADLINE"
done <<EOF
silent   yes 印刷サーバーが応答しません.
trickle  yes 印刷サーバーが応答しません.
headers  yes 印刷サーバーが応答しません.
stalls   yes 印刷サーバーが応答しません.
busy     no  $RETURNED (HTTP 503)
refused  no  印刷サーバーに接続できません.
closed   no  印刷サーバーに接続できません.
garbage  no  $RETURNED (HTTP として読めない応答)
http500  no  $RETURNED (HTTP 500)
ipperror no  $RETURNED (server-error-internal-error)
login    no  印刷サーバーがログインを求めています.
empty    no  既定のプリンタが設定されていません.
EOF

# The real deadline, against a server that never answers.
e2e_stop_program
start_server silent
e2e_start_program "$1" "$E2E_TMP/settings.ini"
e2e_wait_for_surface "$BACK_RGB"
copy_picture
print_against silent 印刷サーバーが応答しません. yes "$REAL_DEADLINE"

# "中止" stops the wait at once: no error box, nothing printed, the window as before.
start_server stalls
xdotool key --clearmodifiers alt+p
BOX=$(e2e_wait_window '印刷' 5) || fail "no box '印刷' while the program waits"
e2e_answer "$BOX" Escape
e2e_expect_no_window 2 Sorinda "after '中止'"
[ "$(e2e_count_windows '警告')" -eq 0 ] || fail "the question came after '中止'"
! job_handed_over || fail "a job was handed over after '中止': $(cat "$SOCKET.log")"
clipboard_answers || fail "the program does not serve its clipboard after '中止'"
echo "stalls: '中止' ends the wait with no box, nothing printed"

# The stalled server still holds the print the user stopped waiting for (inside Qt's
# print support, which waits minutes): the program still ends at once and cleanly.
xdotool key --clearmodifiers alt+x
e2e_wait_until 5 e2e_program_ended || fail "the program did not end while a stopped print was stuck"
status=0
wait "$E2E_PROGRAM_PID" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status while a stopped print was stuck"
echo "the program ended with status 0 while a stopped print was stuck"
