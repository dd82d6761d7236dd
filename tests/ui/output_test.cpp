#include "output/output.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <ostream>
#include <vector>

#include "core/base/errors.h"
#include "modals.h"

namespace sorinda {
namespace {

// Each command below opens message boxes only: OnBox fails the test on anything else.
using test::Modals;
using test::OnBox;
using test::SeenWindow;

void PressKey(QMessageBox* box, Qt::Key key) { QTest::keyClick(box, key); }

void ClickButton(QMessageBox* box, const QString& text) { test::ClickButtonOf(box, text); }

// A picture whose every pixel differs from its neighbours, so a shifted, scaled
// or recoloured copy cannot pass for it.
QImage Pattern(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                qRgb((x * 7 + seed) & 0xFF, (y * 13 + seed) & 0xFF, (x + y + seed * 3) & 0xFF));
    return image;
}

bool SamePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// The message joins its sentences with LF then CR; the box shows that pair as one line break.
const QString CopiedText = QString::fromUtf8(
    "グラフをクリップボードにコピーしました。\nワープロやお絵かきソフトなどに貼り付けてご利用下さ"
    "い。");
const QString PrintQuestion = QString::fromUtf8("グラフを印刷します。よろしいですか？");
const QString Yes = QString::fromUtf8("はい(&Y)");
const QString No = QString::fromUtf8("いいえ(&N)");

TEST(CopyPictureToClipboard, PutsThePictureOnTheClipboardThenTellsTheUser)
{
    QGuiApplication::clipboard()->setText("before");
    const QImage picture = Pattern(534, 495, 1);
    Modals answerer;
    answerer.Then(OnBox([](QMessageBox* box) { PressKey(box, Qt::Key_Return); }));

    CopyPictureToClipboard(picture);

    EXPECT_TRUE(answerer.WaitAnswered());
    EXPECT_TRUE(SamePixels(QGuiApplication::clipboard()->image(), picture));
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const SeenWindow& box = answerer.Seen()[0];
    EXPECT_EQ(box.caption, QString::fromUtf8("情報"));
    EXPECT_EQ(box.name, "InformationBox");
    EXPECT_EQ(box.text, CopiedText);
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    // The box comes after the copy: the picture is already there while it shows.
    EXPECT_TRUE(SamePixels(box.clipboard, picture));
}

TEST(CopyPictureToClipboard, EachCopyReplacesTheContentAndShowsTheBox)
{
    Modals answerer;
    const QImage pictures[] = {Pattern(534, 495, 2), Pattern(300, 200, 3)};
    std::size_t count = 0;
    for (const QImage& picture : pictures) {
        answerer.Then(OnBox([](QMessageBox* box) { PressKey(box, Qt::Key_Return); }));
        CopyPictureToClipboard(picture);
        ++count;
        EXPECT_TRUE(answerer.WaitAnswered()) << "copy " << count;
        EXPECT_TRUE(SamePixels(QGuiApplication::clipboard()->image(), picture)) << "copy " << count;
        ASSERT_EQ(answerer.Seen().size(), count);
        EXPECT_EQ(answerer.Seen().back().text, CopiedText);
        EXPECT_TRUE(SamePixels(answerer.Seen().back().clipboard, picture)) << "copy " << count;
    }
}

// Printing goes to a PDF file, so a page that is produced can be seen on disk.
class PrintPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // No spooler reachable: the printer tests never reach a real queue, and the
        // default-printer case sees no printer at all.
        qputenv("CUPS_SERVER", "/nonexistent/sorinda-test/cups.sock");
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath());
    }

    QString PdfPath() const { return dir.filePath("page.pdf"); }

    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

struct AnswerCase {
    const char* name;
    std::function<void(QMessageBox*)> answer;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class PrintAnswerTest : public PrintPictureTest,
                        public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PrintAnswerTest, AnythingButYesPrintsNothing)
{
    Modals answerer;
    answerer.Then(OnBox(GetParam().answer));

    PrintPicture(Pattern(534, 495, 4), printer);

    EXPECT_TRUE(answerer.WaitAnswered());
    QTest::qWait(50);  // nothing follows the answer
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, PrintQuestion);
    EXPECT_FALSE(QFile::exists(PdfPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PrintAnswerTest,
    ::testing::Values(AnswerCase{"No", [](QMessageBox* box) { ClickButton(box, No); }},
                      AnswerCase{"Escape",
                                 [](QMessageBox* box) { PressKey(box, Qt::Key_Escape); }}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(PrintPictureTest, AsksWithTheWarningAndPrintsOnePageOnYes)
{
    Modals answerer;
    answerer.Then(OnBox([](QMessageBox* box) { PressKey(box, Qt::Key_Return); }));

    PrintPicture(Pattern(534, 495, 5), printer);

    EXPECT_TRUE(answerer.WaitAnswered());
    // Only the question: nothing is shown after printing.
    QTest::qWait(50);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const SeenWindow& box = answerer.Seen()[0];
    EXPECT_EQ(box.name, "QuestionBox");
    EXPECT_EQ(box.caption, QString::fromUtf8("警告"));
    EXPECT_EQ(box.text, PrintQuestion);
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, (QStringList{Yes, No}));
    EXPECT_EQ(box.defaultButton, Yes);
    EXPECT_EQ(box.escapeButton, No);

    QFile pdf(PdfPath());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1) << "exactly one page";
    EXPECT_FALSE(bytes.contains("/DCTDecode")) << "the picture went out as JPEG";
    EXPECT_TRUE(printer.docName().isEmpty());
}

TEST_F(PrintPictureTest, ZeroWidthSurfaceFailsBeforeTheQuestion)
{
    Modals noneExpected;

    EXPECT_THROW(PrintPicture(QImage(0, 495, QImage::Format_RGB32), printer), EZeroDivide);

    QTest::qWait(50);
    EXPECT_TRUE(noneExpected.Seen().empty());
    EXPECT_FALSE(QFile::exists(PdfPath()));
}

TEST_F(PrintPictureTest, NoDefaultPrinterFailsBeforeTheQuestion)
{
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "a default printer is still visible";
    Modals noneExpected;

    try {
        PrintPicture(Pattern(534, 495, 6));
        ADD_FAILURE() << "printed without a printer";
    } catch (const EPrinter& error) {
        EXPECT_STREQ(error.what(), "既定のプリンタが設定されていません");
    }
    QTest::qWait(50);
    EXPECT_TRUE(noneExpected.Seen().empty());
}

}  // namespace
}  // namespace sorinda
