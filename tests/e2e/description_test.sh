#!/usr/bin/env bash
# The drawing surface tells a screen reader what the picture shows: after the rows
# y = x² and y = x + 2 are typed, its accessible description, read over the real
# accessibility bus, names both rows, their colours and where they meet; a pan
# changes the part of the plane it reports.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_session_bus
e2e_start_with_defaults "$program"

# The description of the program's drawing surface, as a screen reader reads it.
surface_description() {
    timeout 10 /usr/bin/python3 - <<'PY'
import pyatspi

def find(obj, depth=0):
    if obj is None or depth > 40:
        return None
    if obj.name.startswith("グラフ (") and pyatspi.STATE_FOCUSABLE in obj.getState().getStates():
        return obj
    for child in obj:
        found = find(child, depth + 1)
        if found is not None:
            return found
    return None

for app in pyatspi.Registry.getDesktop(0):
    surface = find(app)
    if surface is not None:
        print(surface.description, end="")
        break
PY
}

says() {
    DESCRIPTION=$(surface_description 2>>"$E2E_TMP/atspi.log")
    [ "$DESCRIPTION" = "$1" ]
}

AREA='表示範囲: x は −8.9 から 8.87、y は −8.23 から 8.23。'
e2e_wait_until 10 says "描かれている関数はありません。
$AREA" || fail "before any row, the surface says: '$DESCRIPTION' $(cat "$E2E_TMP/atspi.log")"

e2e_enter 1 A 1
e2e_panel_click "$(e2e_degree1_point 2)"
e2e_enter 2 A 1
e2e_enter 2 B 2
e2e_panel_click "$(e2e_a_point 1)"
DRAWN='関数 1（ライム）: y = x²。頂点は原点 (0, 0) で、上に開いています。上端で表示範囲の外に出ます。
関数 2（黄色）: y = x + 2。x 軸と (−2, 0)、y 軸と (0, 2) で交わります。上端、左端で表示範囲の外に出ます。
関数 1 と関数 2 は (−1, 1) と (2, 4) で交わります。'
e2e_wait_until 10 says "$DRAWN
$AREA" || fail "after y = x² and y = x + 2, the surface says: '$DESCRIPTION'"

# One step to the right: the origin moves to column 272 of 534.
xdotool key --clearmodifiers alt+Right
e2e_wait_until 10 says "$DRAWN
表示範囲: x は −9.07 から 8.7、y は −8.23 から 8.23。" ||
    fail "after a pan, the surface says: '$DESCRIPTION'"
e2e_expect_running "after the description was read"
echo "passed"
