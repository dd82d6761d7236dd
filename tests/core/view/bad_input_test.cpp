// Texts a pupil can type into a coefficient box, in every kind of row: each
// gives a curve of the value the reading rules give, nothing at all, or exactly
// the error message the user is shown, and never anything else.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/errors.h"
#include "core/kind/line.h"
#include "core/kind/parabola.h"
#include "core/view/renderer.h"
#include "support/recording_canvas.h"

namespace sorinda {
namespace {

using Ops = std::vector<CanvasOp>;

// Coefficients expected where a parabola's text reads as no finite number: "1e999" gives Inf and
// "+NAN" gives NaN.
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// The two colours must differ, so that a pen colour among the recorded operations shows which row
// it was set for.
constexpr TColor RowColor = 0x000000FF;
constexpr TColor NextRowColor = 0x00FF0000;
const ViewGeometry View = ComputeGeometry(2, 534, 495, 50, 50);

// The width is pinned because the test checks for PenWidth(2) literally, and Traced and NextRow
// draw with the same settings as Render.
TSettings PlotSettings()
{
    TSettings s = DefaultSettings();
    s.SizePlotLine = 2;
    return s;
}

// What a row makes of one text.
struct Outcome {
    enum Kind { Nothing, Curve, Error } kind = Nothing;
    // Used for a Curve only; b stays 0 for a parabola, and Traced passes it on for lines alone.
    float a = 0;  // the coefficients the curve is traced with
    float b = 0;
    std::string message;
};

Outcome Nothing() { return {}; }
Outcome Curve(float a, float b = 0) { return {Outcome::Curve, a, b, {}}; }
// The message quotes the text whole and unchanged, so a text of 10,000 characters is expected back
// in full, blanks and control characters included.
Outcome NotAFloat(const std::string& text)
{
    return {Outcome::Error, 0, 0, "'" + text + "' は浮動小数点数ではありません"};
}
// Unlike NotAFloat this message does not quote the text. The test compares against it to decide
// which of the two exceptions a case should raise.
Outcome Overflow() { return {Outcome::Error, 0, 0, "浮動小数点数のオーバーフロー"}; }

// One text with three expectations, since the same characters may be refused in a line and still
// read as a number in a parabola.
struct Case {
    const char* name;
    std::string text;
    Outcome asLineA;      // degree 1, the text in A, "1" in B: y = a·x + 1
    Outcome asLineB;      // degree 1, "1" in A, the text in B: y = x + b
    Outcome asParabolaA;  // degree 2, the text in A
};

std::vector<Case> Cases()
{
    // Each of the four long texts is exactly 10,000 characters: here 1 digit and 9,999 zeros,
    // below "0.", 9,997 zeros and "1".
    const std::string longNumber = "1" + std::string(9'999, '0');
    const std::string longTiny = "0." + std::string(9'997, '0') + "1";
    const std::string longBlanks = "2" + std::string(9'999, ' ');
    const std::string longWord(10'000, 'x');
    // "１２", "、", "1、5", "😀", "2😀"
    const std::string fullWidth = "\xEF\xBC\x91\xEF\xBC\x92";
    const std::string comma = "\xE3\x80\x81";
    const std::string commaInside = "1" + comma + "5";
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string digitEmoji = "2" + emoji;
    // Lines want the whole text to be a number with at most blanks around it; a parabola takes the
    // number at the front and ignores the rest, so "1、5" is 1 and "3\x7F" is 3, or 0 if there is
    // none. The three large exponents part the number types: 1e4999 is past extended and no number
    // for a line, 1e999 fits extended but overflows double, and 1e39 fits double but not single.
    // In a parabola the first two become Inf, while 1e39 still overflows.
    return {
        {"empty", "", Nothing(), Nothing(), Nothing()},
        {"blanks", "   ", NotAFloat("   "), NotAFloat("   "), Curve(0)},
        {"blanks around a number", " 2 ", Curve(2, 1), Curve(1, 2), Curve(2)},
        {"tab", "\t", NotAFloat("\t"), NotAFloat("\t"), Curve(0)},
        {"tab before a number", "\t-2", NotAFloat("\t-2"), NotAFloat("\t-2"), Curve(-2)},
        {"full-width digits", fullWidth, NotAFloat(fullWidth), NotAFloat(fullWidth), Curve(0)},
        {"Japanese comma", comma, NotAFloat(comma), NotAFloat(comma), Curve(0)},
        {"Japanese comma inside", commaInside, NotAFloat(commaInside), NotAFloat(commaInside),
         Curve(1)},
        {"beyond extended", "1e4999", NotAFloat("1e4999"), NotAFloat("1e4999"), Curve(Inf)},
        {"beyond double", "1e999", Overflow(), Overflow(), Curve(Inf)},
        {"beyond single", "1e39", Overflow(), Overflow(), Overflow()},
        {"lower-case nan", "nan", NotAFloat("nan"), NotAFloat("nan"), Curve(0)},
        {"NAN without a sign", "NAN", NotAFloat("NAN"), NotAFloat("NAN"), Curve(0)},
        {"signed NAN", "+NAN", NotAFloat("+NAN"), NotAFloat("+NAN"), Curve(NaN)},
        {"minus INF", "-INF", NotAFloat("-INF"), NotAFloat("-INF"), Curve(-Inf)},
        {"10,000 digits", longNumber, NotAFloat(longNumber), NotAFloat(longNumber), Curve(Inf)},
        {"10,000 characters, tiny", longTiny, Curve(0, 1), Curve(1, 0), Curve(0)},
        {"10,000 characters, blanks", longBlanks, Curve(2, 1), Curve(1, 2), Curve(2)},
        {"10,000 letters", longWord, NotAFloat(longWord), NotAFloat(longWord), Curve(0)},
        {"control character", "\x01", NotAFloat("\x01"), NotAFloat("\x01"), Curve(0)},
        {"line feed before a number", "\n3", NotAFloat("\n3"), NotAFloat("\n3"), Curve(3)},
        {"delete after a number", "3\x7F", NotAFloat("3\x7F"), NotAFloat("3\x7F"), Curve(3)},
        {"line break", "\r\n", NotAFloat("\r\n"), NotAFloat("\r\n"), Curve(0)},
        {"emoji", emoji, NotAFloat(emoji), NotAFloat(emoji), Curve(0)},
        {"digit and emoji", digitEmoji, NotAFloat(digitEmoji), NotAFloat(digitEmoji), Curve(2)},
    };
}

enum class RowKind { LineA, LineB, ParabolaA };

// The box not under test holds "1" for a line, so a failure can come only from the text; a
// parabola leaves B empty.
FunctionRow RowOf(RowKind kind, const std::string& text)
{
    FunctionRow row;
    row.enabled = true;
    row.color = RowColor;
    row.degree = kind == RowKind::ParabolaA ? Degree::Two : Degree::One;
    row.aText = kind == RowKind::LineB ? "1" : text;
    row.bText = kind == RowKind::LineA ? "1" : kind == RowKind::LineB ? text : "";
    return row;
}

// Row 1 holds the text; row 2 holds y = 0.5x + 1, which is drawn unless row 1 fails.
struct Picture {
    Ops ops;
    std::optional<std::string> convertError;
    std::optional<std::string> overflowError;
};

// Draws the whole graph with the given row as row 1 and keeps what reached the canvas. An
// exception of another type is not caught here and so fails the test.
Picture Render(const FunctionRow& first)
{
    FunctionRow second;
    second.enabled = true;
    second.degree = Degree::One;
    second.aText = "0.5";
    second.bText = "1";
    second.color = NextRowColor;
    // Row numbers start at 1. Rows after the second are default ones and must add no operations,
    // or the comparison with the expected rows fails.
    const RowReader rows = [&](int n) { return n == 1 ? first : n == 2 ? second : FunctionRow{}; };
    RecordingCanvas canvas;
    Picture picture;
    try {
        RenderGraph(canvas, PlotSettings(), View, rows);
    } catch (const EConvertError& e) {
        picture.convertError = e.what();
    } catch (const EOverflow& e) {
        picture.overflowError = e.what();
    }
    // Taken after the catch blocks, so that the operations recorded before an exception are kept
    // and can be checked too.
    picture.ops = std::move(canvas.ops);
    return picture;
}

// Draws the expected curve straight from the coefficients, past the text reading. The test then
// compares operations, not coefficients, which also suits NaN, as it never equals itself.
Ops Traced(RowKind kind, const Outcome& outcome)
{
    RecordingCanvas canvas;
    if (kind == RowKind::ParabolaA)
        DrawParabola(canvas, View, PlotSettings().SizePlotLine, RowColor, outcome.a);
    else
        DrawLine(canvas, View, PlotSettings().SizePlotLine, RowColor, outcome.a, outcome.b);
    return canvas.ops;
}

// The numbers and colour must match row 2 in Render, where they are given as the texts "0.5" and
// "1".
Ops NextRow()
{
    RecordingCanvas canvas;
    DrawLine(canvas, View, PlotSettings().SizePlotLine, NextRowColor, 0.5F, 1.0F);
    return canvas.ops;
}

TEST(BadInputTest, EveryTextGivesItsCurveNothingOrItsMessage)
{
    // The picture without curves: background, grid, axes and numbers.
    const std::size_t base = Render(FunctionRow{}).ops.size() - NextRow().size();
    for (const Case& c : Cases()) {
        for (const auto& [kind, expected, label] :
             {std::tuple{RowKind::LineA, c.asLineA, "degree 1, A"},
              std::tuple{RowKind::LineB, c.asLineB, "degree 1, B"},
              std::tuple{RowKind::ParabolaA, c.asParabolaA, "degree 2, A"}}) {
            SCOPED_TRACE(std::string(c.name) + " as " + label);
            const Picture picture = Render(RowOf(kind, c.text));
            // Guards the iterator below: with fewer operations than the base, begin() + base would
            // lie past the end.
            ASSERT_GE(picture.ops.size(), base);
            const Ops rows(picture.ops.begin() + static_cast<std::ptrdiff_t>(base),
                           picture.ops.end());

            if (expected.kind == Outcome::Error) {
                // The message alone tells the two errors apart. The other exception must be
                // absent, hence nullopt on one side of each check.
                const bool overflow = expected.message == Overflow().message;
                EXPECT_EQ(picture.convertError,
                          overflow ? std::nullopt : std::optional(expected.message));
                EXPECT_EQ(picture.overflowError,
                          overflow ? std::optional(expected.message) : std::nullopt);
                EXPECT_TRUE(rows.empty()) << "nothing of the row, nor of the rows after it";
                continue;
            }
            EXPECT_EQ(picture.convertError, std::nullopt);
            EXPECT_EQ(picture.overflowError, std::nullopt);
            // For Nothing the list starts empty, so the picture must go on directly with row 2: an
            // empty text does not stop the rows after it.
            Ops expectedRows = expected.kind == Outcome::Curve ? Traced(kind, expected) : Ops{};
            const Ops next = NextRow();
            expectedRows.insert(expectedRows.end(), next.begin(), next.end());
            if (expected.kind == Outcome::Curve) {
                // Checks the pen against fixed values as well, independently of what Traced
                // recorded. The size is asserted first because three elements are indexed.
                ASSERT_GE(rows.size(), 3u);
                EXPECT_EQ(rows[0], CanvasOp::PenColor(RowColor));
                EXPECT_EQ(rows[1], CanvasOp::PenStyle(PenStyle::Solid));
                EXPECT_EQ(rows[2], CanvasOp::PenWidth(2));
            }
            // Equality covers order and count: row 1 complete, then row 2, and no operation after
            // it.
            EXPECT_EQ(rows, expectedRows);
        }
    }
}

}  // namespace
}  // namespace sorinda
