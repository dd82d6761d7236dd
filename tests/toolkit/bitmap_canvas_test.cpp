/*
 * Draws on small in-memory images through BitmapCanvas and compares the resulting pixels with what
 * they should be. A test passes a drawing function to Drawn, which returns the image after the
 * canvas is destroyed, and Painted lists the pixels that left the background colour. Lines are
 * checked against hand-written lists and against RulePixels, a separate integer calculation; text
 * is checked against ordinary QPainter text in the same font. The system colour table outlives a
 * canvas, so the fixture saves it before a test and puts it back afterwards.
 */
#include "toolkit/bitmap_canvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/fonts.h"
#include "toolkit/text_cell_cache.h"

namespace sorinda {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

// The alpha byte is FF because QImage::pixel returns opaque values for Format_RGB32; with another
// alpha, Painted would count untouched pixels as painted.
constexpr QRgb Background = 0xFF406080;
constexpr int Width = 40;
constexpr int Height = 30;

class BitmapCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { savedSystemColors_ = CurrentSystemColors(); }
    void TearDown() override { CurrentSystemColors() = savedSystemColors_; }

    static QImage Blank(int width = Width, int height = Height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Background);
        return image;
    }

    // Every pixel that is no longer the background, row by row.
    static Pixels Painted(const QImage& image)
    {
        Pixels pixels;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != Background) {
                    pixels.emplace_back(x, y);
                }
            }
        }
        return pixels;
    }

    // Puts pixels in the order Painted yields, by y and then x. The pairs hold x first, so their
    // own ordering would go column by column and equal sets would compare unequal.
    static Pixels Sorted(Pixels pixels)
    {
        std::sort(pixels.begin(), pixels.end(), [](auto a, auto b) {
            return std::pair(a.second, a.first) < std::pair(b.second, b.first);
        });
        return pixels;
    }

    // The image once a canvas has drawn on it and is gone.
    template <typename Draw>
    static QImage Drawn(QImage image, Draw draw, TextCellCache& cells = SharedTextCells(),
                        double pixelRatio = 1.0)
    {
        {
            // The canvas lives only in this inner block, so its destructor has run before the
            // image is returned and read.
            BitmapCanvas canvas(image, pixelRatio, cells);
            draw(canvas);
        }
        return image;
    }

    static Pixels DrawLine(int x0, int y0, int x1, int y1)
    {
        return Painted(Drawn(Blank(), [&](Canvas& canvas) {
            canvas.MoveTo(x0, y0);
            canvas.LineTo(x1, y1);
        }));
    }

    // The one-pixel rule, step by step over the visible stretch of the major axis:
    // the minor coordinate of step n is v0 + floor(n·dv/D + 1/2).
    static Pixels RulePixels(int x0, int y0, int x1, int y1)
    {
        // The differences need 64 bits: from INT_MIN to INT_MAX is 2^32 - 1, which overflows an
        // int.
        const std::int64_t dx = std::int64_t{x1} - x0;
        const std::int64_t dy = std::int64_t{y1} - y0;
        // An exact diagonal counts as x-major.
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t u0 = xMajor ? x0 : y0;
        const std::int64_t v0 = xMajor ? y0 : x0;
        const std::int64_t du = xMajor ? dx : dy;
        const std::int64_t dv = xMajor ? dy : dx;
        // A line with equal ends has no steps, so the range check in the loop skips every u and
        // the division by 2 * steps is never reached.
        const std::int64_t steps = std::llabs(du);
        Pixels pixels;
        for (std::int64_t u = 0; u < (xMajor ? Width : Height); ++u) {
            // n counts from the start point even when the line runs backwards. For (5,1)-(1,1), u
            // = 5 gives n = 0 and u = 1 gives n = 4, which equals steps and is left out as the end
            // point; columns 2 to 5 remain.
            const std::int64_t n = du > 0 ? u - u0 : u0 - u;
            if (n < 0 || n >= steps) {
                continue;
            }
            // n·dv/D + 1/2 is written over the common denominator 2·D to stay in integers. With n
            // near 2^31 and dv near 2^32 the product reaches about 2^64, too much for 64 bits.
            const __int128 numerator = __int128{2} * n * dv + steps;
            __int128 quotient = numerator / (2 * steps);
            // Integer division truncates towards zero, so a negative result with a remainder is
            // lowered by one to get the floor. For (0,2)-(4,0) at n = 2 the numerator is -8 + 4 =
            // -4; -4 / 8 gives 0, corrected to -1, so y = 1.
            if (numerator % (2 * steps) != 0 && numerator < 0) {
                --quotient;
            }
            const __int128 v = v0 + quotient;
            if (v >= 0 && v < (xMajor ? Height : Width)) {
                pixels.emplace_back(xMajor ? int(u) : int(v), xMajor ? int(v) : int(u));
            }
        }
        // The loop walks along the major axis, which for an x-major line is column by column.
        return Sorted(pixels);
    }

    // Without antialiasing each glyph pixel is either fully set or left alone, so text images can
    // be compared for equality.
    static QFont Font(int pixelSize)
    {
        QFont font(QString::fromUtf8(UiFontFamily));
        font.setPixelSize(pixelSize);
        font.setStyleStrategy(QFont::NoAntialias);
        return font;
    }

    // Opaque text the ordinary way: fill the cell, then draw the text over it.
    static void ReferenceText(QImage& image, int x, int y, const QString& text, int pixelSize,
                              QRgb font, QRgb brush)
    {
        const QFontMetrics metrics(Font(pixelSize));
        QPainter painter(&image);
        // Empty text has no advance, so the rectangle has zero width and nothing is filled.
        painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), brush);
        painter.setFont(Font(pixelSize));
        painter.setPen(QColor::fromRgb(font));
        // drawText takes the baseline, while y is the top of the cell; the ascent is the distance
        // between them.
        painter.drawText(x, y + metrics.ascent(), text);
    }

    // A background of two colours, so that a cell which did not blank it shows.
    static QImage Striped()
    {
        // Even rows turn green and odd rows keep Background.
        QImage image = Blank();
        for (int y = 0; y < Height; y += 2) {
            for (int x = 0; x < Width; ++x) {
                image.setPixel(x, y, 0xFF00FF00);
            }
        }
        return image;
    }

private:
    SystemColors savedSystemColors_;
};

struct Ends {
    int x0, y0, x1, y1;
};

// The expected pixels must be listed row by row, as Painted returns them, whichever way the line
// runs.
struct LineCase {
    int x0, y0, x1, y1;
    Pixels expected;
};

TEST_F(BitmapCanvasTest, OnePixelLinesHitExactlyTheirPixelsAndNotTheEndPoint)
{
    const LineCase cases[] = {
        {1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {5, 1, 1, 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {2, 0, 2, 4, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {2, 4, 2, 1, {{2, 2}, {2, 3}, {2, 4}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}}},
        // Shallow: y = round half up of x/4; the tie at x = 2 goes down in both directions.
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {4, 1, 0, 0, {{1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {0, 2, 4, 0, {{2, 1}, {3, 1}, {0, 2}, {1, 2}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}}},
        {1, 1, 2, 1, {{1, 1}}},
        {3, 3, 3, 3, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ")");
        EXPECT_EQ(DrawLine(c.x0, c.y0, c.x1, c.y1), c.expected);
        // Checking the rule against the same hand-written pixels is what lets the later tests use
        // it as the reference for lines too long to list.
        EXPECT_EQ(RulePixels(c.x0, c.y0, c.x1, c.y1), c.expected);
    }
}

TEST_F(BitmapCanvasTest, FarAwayEndsPaintTheVisibleStretchOfTheRule)
{
    // These ends lie far outside the image while the line between them still crosses it. The one
    // from (INT_MAX, -INT_MAX + 30) keeps x + y = 30 all along, so it shows from (30,0) down to
    // (1,29).
    const Ends cases[] = {
        {3, 2, 2000000000, 1000000000},       {3, 2, 1000000000, 2000000000},
        {39, 29, -2000000000, -1000000000},   {0, 29, 2000000000, -1000000000},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, -INT_MAX + 30, -INT_MAX + 30, INT_MAX},
        {-2000000000, 5, 2000000000, 7},      {20, -1000000000, 21, 1000000000},
        {INT_MIN, 17, INT_MAX, 16},           {7, INT_MAX, 8, INT_MIN},
    };
    for (const Ends& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ")");
        const Pixels expected = RulePixels(c.x0, c.y0, c.x1, c.y1);
        // Two empty lists would also be equal, so each case must really have visible pixels.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(DrawLine(c.x0, c.y0, c.x1, c.y1), expected);
    }
}

TEST_F(BitmapCanvasTest, ClippedSegmentsAgreeWithTheRuleEverywhere)
{
    // The fixed seed makes a failing line come up again on the next run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> nearby(-60, 100);
    std::uniform_int_distribution<int> anywhere(INT_MIN, INT_MAX);
    for (int i = 0; i < 3000; ++i) {
        // Every third line has its second end anywhere in the int range; the others stay between
        // -60 and 100, where both ends may be inside, outside or on different sides of the image.
        const bool far = i % 3 == 0;
        const int x0 = nearby(random);
        const int y0 = nearby(random);
        const int x1 = far ? anywhere(random) : nearby(random);
        const int y1 = far ? anywhere(random) : nearby(random);
        ASSERT_EQ(DrawLine(x0, y0, x1, y1), RulePixels(x0, y0, x1, y1))
            << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
    }
}

TEST_F(BitmapCanvasTest, SegmentsMissingTheImagePaintNothing)
{
    // Some of these miss by a single pixel: column 40 and row 30 are the first ones past a 40 by
    // 30 image.
    const Ends cases[] = {
        {-10, -10, -1, 100},
        {50, -5, -50, -6},
        {-1000, 10, 10, -1000},  // crosses the image's bounding box, not the image
        {40, 0, 40, 29},
        {0, 30, 39, 30},
        {INT_MIN, INT_MAX, INT_MAX, INT_MAX - 1},
        {-2000000000, 100, 2000000000, 2000000000},
    };
    for (const Ends& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ")");
        EXPECT_EQ(DrawLine(c.x0, c.y0, c.x1, c.y1), Pixels{});
    }
}

TEST_F(BitmapCanvasTest, LineToMovesThePen)
{
    const QImage image = Drawn(Blank(), [](Canvas& canvas) {
        canvas.MoveTo(1, 1);
        canvas.LineTo(4, 1);
        canvas.LineTo(4, 3);
    });
    // (4,1) is painted only because the second line starts there, as a line leaves out its own end
    // point; for the same reason (4,3) stays blank.
    EXPECT_EQ(Painted(image), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}));
}

TEST_F(BitmapCanvasTest, PenWidthZeroIsOnePixelAndNegativeKeepsTheWidth)
{
    const Pixels thin = {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}};
    // The widths are set in turn on a new canvas, and the empty list tests its initial width.
    // After 3, a -1 leaves the pen wide, while a 0 brings it back to one pixel.
    const struct {
        std::vector<int> widths;
        bool wide;
    } cases[] = {{{}, false}, {{0}, false}, {{-1}, false}, {{3, -1}, true}, {{3, 0}, false}};
    for (const auto& c : cases) {
        const QImage image = Drawn(Blank(), [&](Canvas& canvas) {
            for (const int width : c.widths) {
                canvas.SetPenWidth(width);
            }
            canvas.MoveTo(1, 3);
            canvas.LineTo(7, 3);
        });
        const Pixels painted = Painted(image);
        if (c.wide) {
            // A pen of width 3 along row 3 also covers rows 2 and 4. Column 4 is in the middle of
            // the line, so the shape of the line's ends does not matter here.
            EXPECT_EQ(image.pixel(4, 2), 0xFF000000u);
            EXPECT_EQ(image.pixel(4, 4), 0xFF000000u);
        } else {
            EXPECT_EQ(painted, thin) << "widths set: " << c.widths.size();
        }
    }
}

TEST_F(BitmapCanvasTest, WidePenWithAFarEndStaysOnItsLine)
{
    const Pixels painted = Painted(Drawn(Blank(), [](Canvas& canvas) {
        canvas.SetPenWidth(3);
        canvas.MoveTo(5, 5);
        canvas.LineTo(2000000000, 1000000000);
    }));
    std::vector<bool> columnHit(Width, false);
    for (const auto& [x, y] : painted) {
        // Distance from the line through (5, 5) with direction (2, 1).
        const double distance = std::abs((x - 5) * 1.0 - (y - 5) * 2.0) / std::sqrt(5.0);
        // Half the pen width is 1.5; the remaining 1 leaves room for rounding to whole pixels.
        EXPECT_LE(distance, 2.5) << x << "," << y;
        columnHit[static_cast<std::size_t>(x)] = true;
    }
    // The distance check alone would pass on an image with nothing painted. The line reaches only
    // about row 22 at column 39, so it is visible in every column from 5 on.
    for (int x = 5; x < Width; ++x) {
        EXPECT_TRUE(columnHit[static_cast<std::size_t>(x)]) << x;
    }
}

TEST_F(BitmapCanvasTest, ColoursAreBgrOrSystemColours)
{
    // Entry 5 is the one that 0x80000005 selects below. It is stored as red, green, blue, so it
    // reaches the pixel without its bytes being swapped.
    CurrentSystemColors().rgb[5] = 0x123456;
    // A plain TColor has red in its low byte: 0x00332211 is red 11, green 22, blue 33, hence the
    // pixel 0xFF112233.
    const struct {
        TColor color;
        QRgb pixel;
    } cases[] = {
        {0x00332211, 0xFF112233},
        {static_cast<TColor>(0x80000005), 0xFF123456},
        {static_cast<TColor>(0x800000FF), 0xFF000000},
    };
    for (const auto& c : cases) {
        const QImage image = Drawn(Blank(), [&](Canvas& canvas) {
            canvas.SetPenColor(c.color);
            canvas.MoveTo(0, 0);
            canvas.LineTo(2, 0);
            canvas.SetBrushColor(c.color);
            // The line shows the pen's colour at (0,0) and this rectangle the brush's at (0,1), so
            // both setters are covered.
            canvas.FillRect(0, 1, 1, 2);
        });
        EXPECT_EQ(image.pixel(0, 0), c.pixel) << std::hex << c.color;
        EXPECT_EQ(image.pixel(0, 1), c.pixel) << std::hex << c.color;
    }
}

TEST_F(BitmapCanvasTest, NewCanvasHasBlackPenAndWhiteBrush)
{
    const QImage image = Drawn(Blank(), [](Canvas& canvas) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(2, 0);
        canvas.FillRect(0, 1, 2, 2);
    });
    // Right and bottom are exclusive, so the rectangle (0,1)-(2,2) is just two pixels in row 1.
    EXPECT_EQ(Painted(image), (Pixels{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(image.pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(image.pixel(1, 1), 0xFFFFFFFFu);
}

TEST_F(BitmapCanvasTest, HeldRectanglesAndColumnsKeepTheirDrawingOrder)
{
    // Each shape overlaps an earlier one, so a canvas that painted rectangles and vertical lines
    // in separate groups would give a different picture.
    const QImage image = Drawn(Blank(8, 6), [](Canvas& canvas) {
        canvas.SetBrushColor(0x000000FF);
        canvas.FillRect(0, 1, 8, 5);
        canvas.SetPenColor(0x00FF0000);
        canvas.MoveTo(3, 1);
        canvas.LineTo(3, 5);
        canvas.SetBrushColor(0x0000FF00);
        // This green rectangle has to hide the blue column 3 completely.
        canvas.FillRect(2, 1, 5, 5);
        // Drawn upwards, the line covers rows 5 to 2 and leaves out its end in row 1, where column
        // 4 stays green.
        canvas.MoveTo(4, 5);
        canvas.LineTo(4, 1);
        canvas.MoveTo(6, 0);
        canvas.LineTo(6, 3);
        canvas.SetBrushColor(0x00FFFFFF);
        canvas.FillRect(5, 2, 8, 3);
    });
    // clang-format off
    const char* const expected[] = {
        "......b.",
        "rrgggrbr",
        "rrggbwww",
        "rrggbrrr",
        "rrggbrrr",
        "....b...",
    };
    // clang-format on
    const std::map<QRgb, char> letters = {{0xFFFF0000, 'r'},
                                          {0xFF00FF00, 'g'},
                                          {0xFF0000FF, 'b'},
                                          {0xFFFFFFFF, 'w'},
                                          {Background, '.'}};
    for (int y = 0; y < 6; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            const auto letter = letters.find(image.pixel(x, y));
            // A colour outside the table becomes '?', so the row fails and its text shows where.
            row += letter == letters.end() ? '?' : letter->second;
        }
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
}

TEST_F(BitmapCanvasTest, FillRectIsClippedToTheImage)
{
    const struct {
        int left, top, right, bottom;
        QRect filled;
    } cases[] = {
        {2, 3, 5, 7, QRect(2, 3, 3, 4)},
        {-5, -5, 3, 2, QRect(0, 0, 3, 2)},
        {35, 20, 100, 100, QRect(35, 20, 5, 10)},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, QRect(0, 0, Width, Height)},
        {3, 3, 3, 5, QRect()},
        {6, 2, 4, 5, QRect()},
        {40, 0, 50, 30, QRect()},
    };
    for (const auto& c : cases) {
        const QImage image = Drawn(Blank(), [&](Canvas& canvas) {
            canvas.SetBrushColor(0x000000FF);
            canvas.FillRect(c.left, c.top, c.right, c.bottom);
        });
        Pixels expected;
        // QRect's bottom and right are inclusive, hence <=. The default QRect() has both at -1, so
        // the loops add nothing for the empty, reversed and outside rectangles.
        for (int y = c.filled.top(); y <= c.filled.bottom(); ++y) {
            for (int x = c.filled.left(); x <= c.filled.right(); ++x) {
                expected.emplace_back(x, y);
            }
        }
        EXPECT_EQ(Painted(image), expected)
            << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        // With nothing expected there is no first pixel to look up.
        if (!expected.empty()) {
            EXPECT_EQ(image.pixel(expected[0].first, expected[0].second), 0xFFFF0000u);
        }
    }
}

TEST_F(BitmapCanvasTest, TextCellIsBrushFilledWithGlyphsInTheFontColour)
{
    const QImage image = Drawn(Striped(), [](Canvas& canvas) {
        canvas.SetBrushColor(0x00000000);
        canvas.SetFontColor(0x0000FFFF);
        canvas.TextOut(3, 4, "-12");
    });
    // A new canvas writes with a font 12 pixels high, so the cell is measured with that size.
    const QFontMetrics metrics(Font(12));
    const QRect cell(3, 4, metrics.horizontalAdvance("-12"), metrics.height());
    int glyphPixels = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (cell.contains(x, y)) {
                // Only the pure brush and font colours may occur: no blended edges and no stripe
                // showing through. The font colour 0x0000FFFF is red plus green, so its pixel is
                // yellow.
                EXPECT_TRUE(pixel == 0xFF000000u || pixel == 0xFFFFFF00u) << x << "," << y;
                glyphPixels += pixel == 0xFFFFFF00u;
            } else {
                EXPECT_EQ(pixel, y % 2 == 0 ? 0xFF00FF00u : Background) << x << "," << y;
            }
        }
    }
    // A cell filled with the brush alone would pass the loop above; this makes sure that glyphs
    // were drawn.
    EXPECT_GT(glyphPixels, 10);
}

TEST_F(BitmapCanvasTest, TextMatchesOpaqueQPainterTextAndClipsAtTheEdges)
{
    const struct {
        int x, y;
        const char* text;
    } cases[] = {
        {3, 4, "0"},       {-3, 2, "-8"},   {Width - 5, Height - 6, "12"}, {2, -7, "-1"},
        {-100, -100, "5"}, {Width, 0, "7"}, {INT_MIN, INT_MAX, "3"},       {10, 10, ""},
    };
    for (const auto& c : cases) {
        const QImage image = Drawn(Striped(), [&](Canvas& canvas) {
            canvas.SetBrushColor(0x00C0C0C0);
            canvas.SetFontColor(0x00FF0000);
            canvas.TextOut(c.x, c.y, c.text);
        });
        QImage expected = Striped();
        // For the case at (INT_MIN, INT_MAX) the reference would overflow when adding the ascent
        // to y. That cell is wholly outside the image, so the untouched stripes are the expected
        // result.
        if (c.x > INT_MIN) {
            ReferenceText(expected, c.x, c.y, c.text, 12, 0xFF0000FF, 0xFFC0C0C0);
        }
        EXPECT_EQ(image, expected) << c.x << "," << c.y << " " << c.text;
    }
}

TEST_F(BitmapCanvasTest, FontSizeIsPointsAt96Dpi)
{
    // Pixels are points times 96/72, rounded: 18 gives 24, 10 gives 13.3 and so 13, 5 gives 6.7
    // and so 7. Zero and negative sizes leave the previous size in force.
    const struct {
        std::vector<int> points;
        int pixelSize;
    } cases[] = {
        {{}, 12}, {{9}, 12}, {{18}, 24}, {{10}, 13}, {{5}, 7}, {{18, 0}, 24}, {{-3}, 12},
    };
    for (const auto& c : cases) {
        const QImage image = Drawn(Blank(60, 40), [&](Canvas& canvas) {
            for (const int points : c.points) {
                canvas.SetFontSize(points);
            }
            canvas.TextOut(1, 2, "-45");
        });
        QImage expected = Blank(60, 40);
        ReferenceText(expected, 1, 2, "-45", c.pixelSize, 0xFF000000, 0xFFFFFFFF);
        EXPECT_EQ(image, expected) << "pixel size " << c.pixelSize;
    }
}

TEST_F(BitmapCanvasTest, FontSizeFollowsThePixelRatioButCoordinatesDoNot)
{
    // The sizes are rounded to whole pixels at 96 dpi first and scaled by the ratio after that. 10
    // points become 13, then 16.25 and so 16, where a single rounding of 16.7 would give 17; 5
    // points at 1.5 become 7, then 10.5 and so 11.
    const struct {
        double ratio;
        std::vector<int> points;
        int pixelSize;
    } cases[] = {
        {2.0, {}, 24},    {2.0, {9}, 24}, {1.5, {9}, 18},  {1.25, {9}, 15},
        {1.25, {10}, 16}, {1.5, {5}, 11}, {1.5, {-3}, 18},
    };
    for (const auto& c : cases) {
        const QImage image = Drawn(
            Blank(90, 60),
            [&](Canvas& canvas) {
                for (const int points : c.points) {
                    canvas.SetFontSize(points);
                }
                canvas.TextOut(1, 2, "-45");
            },
            SharedTextCells(), c.ratio);
        QImage expected = Blank(90, 60);
        // The reference text starts at the same (1,2) for every ratio, so a scaled origin would
        // fail.
        ReferenceText(expected, 1, 2, "-45", c.pixelSize, 0xFF000000, 0xFFFFFFFF);
        EXPECT_EQ(image, expected) << "ratio " << c.ratio << ", pixel size " << c.pixelSize;
    }
    const auto lines = [](Canvas& canvas) {
        canvas.SetPenWidth(3);
        canvas.MoveTo(5, 5);
        canvas.LineTo(80, 50);
        canvas.SetPenWidth(1);
        canvas.LineTo(10, 55);
        canvas.FillRect(60, 2, 70, 9);
    };
    // Pen widths, line ends and rectangles are in image pixels, so ratio 2 must give the same
    // image as ratio 1.
    EXPECT_EQ(Drawn(Blank(90, 60), lines, SharedTextCells(), 2.0), Drawn(Blank(90, 60), lines));
}

TEST_F(BitmapCanvasTest, CachedCellsMatchFreshOnesAndTheCacheStaysBounded)
{
    // A cache of its own, with room for two cells, keeps the sizes checked below free of cells
    // that other tests put in the shared one.
    TextCellCache cells(2);
    const auto draw = [&](const char* text, TColor font) {
        return Drawn(
            Striped(),
            [&](Canvas& canvas) {
                canvas.SetFontColor(font);
                canvas.TextOut(5, 5, text);
            },
            cells);
    };
    const QImage first = draw("12", 0);
    EXPECT_EQ(draw("12", 0), first);
    // The same text in another colour must not reuse the black cell.
    const QImage red = draw("12", 0x000000FF);
    EXPECT_NE(red, first);
    // Format_RGB32 takes four bytes a pixel and its rows have no padding, so the image can be
    // scanned as one array of Width * Height values.
    EXPECT_TRUE(std::count(reinterpret_cast<const QRgb*>(red.constBits()),
                           reinterpret_cast<const QRgb*>(red.constBits()) + Width * Height,
                           0xFFFF0000u) > 0);
    // A third combination of text and colour goes past the limit of two, so a cell has to make
    // way. The image itself is not needed.
    draw("-3", 0);
    EXPECT_EQ(cells.Size(), 2u);
    // Whether or not the black "12" was the cell dropped, it has to look as it did at first.
    EXPECT_EQ(draw("12", 0), first);
    EXPECT_EQ(cells.Size(), 2u);

    QImage expected = Striped();
    ReferenceText(expected, 5, 5, "12", 12, 0xFF000000, 0xFFFFFFFF);
    // The earlier comparisons only show that the draws agree with each other; this one shows that
    // the first was right.
    EXPECT_EQ(first, expected);
}

}  // namespace
}  // namespace sorinda
