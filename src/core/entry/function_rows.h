#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/base/tcolor.h"
#include "core/kind/degree.h"

namespace sorinda {

constexpr int RowCount = 10;

// The rows' colours, fixed by the window's design; a screen reader names them from
// the colour names' one table (color_names.h).
struct RowColor {
    TColor color;
};
constexpr std::array<RowColor, RowCount> RowColors = {{
    {0x0000FF00},
    {0x0000FFFF},
    {0x000000FF},
    {0x00FFFF00},
    {0x00FF00FF},
    {0x0000D7D7},
    {0x00FEB4B8},
    {0x008080FF},
    {0x001DA8FC},
    {0x00B7EE59},
}};

// The key codes the row handlers take: a letter or digit is its upper-case ASCII
// code, and Enter (either of the keyboard's two) is carriage return. Every other
// key is None.
namespace Key {
constexpr int None = 0;
constexpr int Enter = '\r';
}  // namespace Key

// The few key codes of the toolkit (Qt::Key) that the core reads, as plain numbers
// (the core has no Qt; the shell checks them against Qt's). A letter's or digit's
// code there is its upper-case ASCII code; every other key's code lies far above
// ASCII, many with an ASCII code in their low 16 bits (F2 is 0x01000031, '1' there).
namespace ToolkitKey {
constexpr int Return = 0x01000004;
constexpr int Enter = 0x01000005;  // the keypad's
}  // namespace ToolkitKey

// The key code the row handlers take for a toolkit key code: only a letter, a digit
// or either Enter key is a key the core knows; any other key is Key::None.
int CoreKey(int toolkitKey);

enum class Box { A, B };

// An entry box of the function rows: row 1..RowCount and which of its two boxes.
struct BoxRef {
    int row = 1;
    Box box = Box::A;
    friend bool operator==(const BoxRef&, const BoxRef&) = default;
};

// The parts of a row that the row's own handlers change.
enum class RowPart { SuperscriptLabel, PlusLabel, BoxA, BoxB };
enum class RowAction { Show, Hide, Empty, Focus };

// Whether a row of this degree shows the part; the "y=" and "x" labels always show.
bool DegreeShows(Degree degree, RowPart part);

// Where Enter moves the focus from a box: on to the next box the row's degree shows,
// after the row's last on to the next row's A box, the last row wrapping to the first.
BoxRef EnterChainTarget(BoxRef from, Degree degree);

// Where a key pressed in a box moves the focus: the Enter chain for Enter, whatever
// modifiers are held; no move for any other key.
std::optional<BoxRef> KeyDownTarget(BoxRef from, int key, Degree degree);

// Keys of a row's boxes that work the row's other controls without the mouse: with
// Alt held (and neither Ctrl nor Meta), a degree's key chooses it as the row's
// buttons do, and "H" shows or hides the row's curve as its check box does. Input
// methods leave these keys alone, and no menu command uses them.
struct ToggleCurve {
    friend bool operator==(ToggleCurve, ToggleCurve) = default;
};
using RowKeyCommand = std::variant<Degree, ToggleCurve>;
std::optional<RowKeyCommand> RowKeyCommandFor(int key, bool alt, bool ctrlOrMeta);

// What screen readers call a row and its controls, and what they are told of them:
// a row is "関数 3"; its boxes are named after their coefficients.
std::string FunctionRowName(int row);
const char* CoefficientName(Box box);
std::string BoxName(BoxRef box);
std::string CurveCheckName(int row);
std::string DegreeButtonName(int row, Degree degree);
// A box's help: the formulas of the degrees that show it, the last degree first,
// the coefficient's name, then the keys above and the other keys of the boxes.
std::string BoxHelp(Box box);
// The key in a box that works the check box or the degree button.
std::string CurveCheckHelp();
std::string DegreeButtonHelp(Degree degree);

// What a screen reader says after such a key: the row's degree as its formula, and
// that its coefficients are gone when the switch emptied a box that held text
// (textEmptied); or whether its curve is now shown.
std::string RowKeyAnnouncement(int row, RowKeyCommand command, bool curveShown, bool textEmptied);

// Whether a change of the main window's focused control from `from` to `to` leaves
// an entry box, which repaints the graph even when its text did not change. A
// control that is no entry box is nullopt.
bool LeavesBox(std::optional<BoxRef> from, std::optional<BoxRef> to);

struct RowChange {
    int row;
    RowPart part;
    RowAction action;
    friend bool operator==(const RowChange&, const RowChange&) = default;
};

// The degree buttons, numbered from 1 row by row, each row's in the order of
// DegreeTable: row k's first button is DegreesPerRow·(k − 1) + 1.
int DegreeButton(int row, Degree degree);
// The row a degree button belongs to, and the degree it chooses.
int DegreeButtonRow(int button);
Degree DegreeOfButton(int button);

// What a click of degree button `button` does, in this order: the formula's
// labels and the b box follow the degree, and both texts are emptied, even when
// the button was already down. Hiding the b box that has the focus first moves
// the caret to the row's a box; that move stays in the row and leaves no box.
std::vector<RowChange> DegreeSwitch(int button, bool bBoxHasFocus);

// "値クリア": every a box, then every b box, from the first row to the last, is
// emptied; degrees, check boxes and the focus stay. The graph is then repainted once.
std::vector<RowChange> ClearAllValues();

}  // namespace sorinda
