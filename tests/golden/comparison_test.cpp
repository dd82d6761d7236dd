// The comparator of the golden pictures against changes planted in the real
// windows' pictures: noise within the tolerance passes, every visible change fails.
#include "comparison.h"

#include <gtest/gtest-spi.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "core/base/tcolor.h"
#include "scenes.h"

using namespace sorinda;
using namespace sorinda::test;

class ComparisonTest : public GoldenScenes {};

namespace {

// Every channel moved by exactly the threshold, up and down in a chequered
// pattern, and `count` pixels spread over the picture turned black or white,
// whichever is farther.
QImage WithNoise(const QImage& picture, qsizetype count)
{
    QImage noisy = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y) {
        for (int x = 0; x < noisy.width(); ++x) {
            const int step = (x + y) % 2 ? ChannelThreshold : -ChannelThreshold;
            const auto shift = [step](int c) {
                return c + step < 0 || c + step > 255 ? c - step : c + step;
            };
            const QRgb p = noisy.pixel(x, y);
            noisy.setPixel(x, y, qRgb(shift(qRed(p)), shift(qGreen(p)), shift(qBlue(p))));
        }
    }
    const qsizetype total = qsizetype(noisy.width()) * noisy.height();
    for (qsizetype i = 1; i <= count; ++i) {
        const qsizetype at = i * (total / (count + 1));
        const int x = int(at % noisy.width());
        const int y = int(at / noisy.width());
        noisy.setPixel(x, y, qGray(noisy.pixel(x, y)) < 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    return noisy;
}

// The leftmost column that holds the most pixels of `line` moves one pixel to
// the right over the background, wherever it is a line of any width.
QImage WithLineMoved(const QImage& picture, QRgb line, QRgb background, int& moved)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int column = 0;
    int most = 0;
    for (int x = 0; x < image.width(); ++x) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) count += image.pixel(x, y) == line;
        if (count > most) {
            most = count;
            column = x;
        }
    }
    moved = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(column, y) != line) continue;
        int end = column;
        while (end < image.width() && image.pixel(end, y) == line) ++end;
        if (end == image.width() || image.pixel(end, y) != background) continue;
        image.setPixel(column, y, background);
        image.setPixel(end, y, line);
        ++moved;
    }
    return image;
}

}  // namespace

TEST_F(ComparisonTest, SamePictureAndNoiseWithinTheToleranceMatch)
{
    for (const QImage& picture : {MainWindowPicture(), OptionsPicture(), KeypadPicture()}) {
        SCOPED_TRACE(QString("%1 × %2").arg(picture.width()).arg(picture.height()).toStdString());
        const qsizetype allowed = AllowedDiffering(picture.size());
        ASSERT_GT(allowed, 0);

        const Comparison same = Compare(picture, picture);
        EXPECT_TRUE(same.sameSize);
        EXPECT_EQ(same.differing, 0);
        EXPECT_TRUE(Matches(same, picture.size()));

        const Comparison noisy = Compare(picture, WithNoise(picture, allowed));
        EXPECT_EQ(noisy.differing, allowed);
        EXPECT_TRUE(Matches(noisy, picture.size()));

        const Comparison tooNoisy = Compare(picture, WithNoise(picture, allowed + 1));
        EXPECT_EQ(tooNoisy.differing, allowed + 1);
        EXPECT_FALSE(Matches(tooNoisy, picture.size()));

        const QImage cropped = picture.copy(0, 0, picture.width(), picture.height() - 1);
        const Comparison smaller = Compare(picture, cropped);
        EXPECT_FALSE(smaller.sameSize);
        EXPECT_FALSE(Matches(smaller, picture.size()));
    }
}

TEST_F(ComparisonTest, PlantedChangesAreCaught)
{
    const struct {
        const char* change;
        std::function<QImage(const Change&)> picture;
        Change plant;
    } table[] = {
        {"the axes white to silver", [this](const Change& c) { return MainWindowPicture(c); },
         [this] {
             Settings.ColorGXYLine = clSilver;
             W().Redraw();
         }},
        {"the curve of row 2 hidden", [this](const Change& c) { return MainWindowPicture(c); },
         [this] { W().CheckBox[1]->setChecked(false); }},
        {"the caption 値クリア removed", [this](const Change& c) { return MainWindowPicture(c); },
         [this] { W().Button2->setText(""); }},
        {"the caption dot of the axes' width removed",
         [this](const Change& c) { return OptionsPicture(c); },
         [this] { options_->Label12->setText(""); }},
        {"the keypad's caption 決定 removed", [this](const Change& c) { return KeypadPicture(c); },
         [this] { keypad_->Button1->setText(""); }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.change);
        const QImage before = row.picture({});
        const Comparison comparison = Compare(before, row.picture(row.plant));
        EXPECT_FALSE(Matches(comparison, before.size()))
            << comparison.differing << " pixels differ, " << AllowedDiffering(before.size())
            << " may";
    }

    const QImage window = MainWindowPicture();
    int moved = 0;
    const QImage lineMoved = WithLineMoved(window, qRgb(0, 0, 0xA0), qRgb(0, 0, 0), moved);
    ASSERT_GT(moved, 100) << "a grid line of the first kind, 0x00A00000 on black";
    const Comparison comparison = Compare(window, lineMoved);
    EXPECT_EQ(comparison.differing, 2 * moved);
    EXPECT_FALSE(Matches(comparison, window.size()));
}

TEST_F(ComparisonTest, AMismatchWritesTheActualAndTheDiffPicture)
{
    if (qEnvironmentVariable("SORINDA_UPDATE_GOLDEN") == "1")
        GTEST_SKIP() << "the references are being rewritten";
    static QImage planted;
    static QString name;
    planted = KeypadPicture([this] { keypad_->Button1->setText(""); });
    name = QString("keypad_%1").arg(Percent());
    const Comparison comparison =
        Compare(QImage(QDir(SORINDA_GOLDEN_SOURCE_DIR).filePath(name + ".png")), planted);
    ASSERT_GT(comparison.differing, 0);
    const std::string message =
        QString("%1: %2 pixels differ").arg(name).arg(comparison.differing).toStdString();
    EXPECT_FATAL_FAILURE(CheckGolden(planted, name), message);

    const QDir output(SORINDA_GOLDEN_OUTPUT_DIR);
    const QString actualPath = output.filePath(name + ".actual.png");
    const QString diffPath = output.filePath(name + ".diff.png");
    EXPECT_EQ(QImage(actualPath).convertToFormat(QImage::Format_RGB32),
              planted.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QImage(diffPath), comparison.diff);
    QFile::remove(actualPath);
    QFile::remove(diffPath);
}
