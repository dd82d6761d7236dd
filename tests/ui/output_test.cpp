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
#include <QTimer>
#include <functional>
#include <ostream>
#include <vector>

#include "toolkit/errors.h"

namespace sorinda {
namespace {

// What a message box showed when it came up, and what the clipboard held then.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    QImage clipboard;
};

// Watches for modal message boxes while a command runs, records each and answers
// it, so an unexpected box shows up in `seen` instead of hanging the test.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<void(QMessageBox*)> answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }

    std::vector<SeenBox> seen;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            // No other kind of window belongs to these commands.
            ADD_FAILURE() << "unexpected window " << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        SeenBox s;
        s.caption = box->windowTitle();
        s.text = box->text();
        s.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) s.buttons << b->text();
        if (box->defaultButton() != nullptr) s.defaultButton = box->defaultButton()->text();
        if (box->escapeButton() != nullptr) s.escapeButton = box->escapeButton()->text();
        s.clipboard = QGuiApplication::clipboard()->image();
        seen.push_back(s);
        answer_(box);
    }

    std::function<void(QMessageBox*)> answer_;
    QTimer timer_;
};

void PressKey(QMessageBox* box, Qt::Key key) { QTest::keyClick(box, key); }

void ClickButton(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == text) {
            b->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    box->reject();
}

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
    BoxAnswerer answerer([](QMessageBox* box) { PressKey(box, Qt::Key_Return); });

    CopyPictureToClipboard(picture);

    EXPECT_TRUE(SamePixels(QGuiApplication::clipboard()->image(), picture));
    ASSERT_EQ(answerer.seen.size(), 1u);
    const SeenBox& box = answerer.seen[0];
    EXPECT_EQ(box.caption, QString::fromUtf8("情報"));
    EXPECT_EQ(box.text, CopiedText);
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    // The box comes after the copy: the picture is already there while it shows.
    EXPECT_TRUE(SamePixels(box.clipboard, picture));
}

TEST(CopyPictureToClipboard, EachCopyReplacesTheContentAndShowsTheBox)
{
    BoxAnswerer answerer([](QMessageBox* box) { PressKey(box, Qt::Key_Return); });
    const QImage pictures[] = {Pattern(534, 495, 2), Pattern(300, 200, 3)};
    std::size_t count = 0;
    for (const QImage& picture : pictures) {
        CopyPictureToClipboard(picture);
        ++count;
        EXPECT_TRUE(SamePixels(QGuiApplication::clipboard()->image(), picture)) << "copy " << count;
        ASSERT_EQ(answerer.seen.size(), count);
        EXPECT_EQ(answerer.seen.back().text, CopiedText);
        EXPECT_TRUE(SamePixels(answerer.seen.back().clipboard, picture)) << "copy " << count;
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
    BoxAnswerer answerer(GetParam().answer);

    PrintPicture(Pattern(534, 495, 4), printer);

    ASSERT_EQ(answerer.seen.size(), 1u);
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
    BoxAnswerer answerer([](QMessageBox* box) { PressKey(box, Qt::Key_Return); });

    PrintPicture(Pattern(534, 495, 5), printer);

    // Only the question: nothing is shown after printing.
    ASSERT_EQ(answerer.seen.size(), 1u);
    const SeenBox& box = answerer.seen[0];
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
    BoxAnswerer answerer([](QMessageBox* box) { PressKey(box, Qt::Key_Return); });

    EXPECT_THROW(PrintPicture(QImage(0, 495, QImage::Format_RGB32), printer), EZeroDivide);

    EXPECT_TRUE(answerer.seen.empty());
    EXPECT_FALSE(QFile::exists(PdfPath()));
}

TEST_F(PrintPictureTest, NoDefaultPrinterFailsBeforeTheQuestion)
{
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "a default printer is still visible";
    BoxAnswerer answerer([](QMessageBox* box) { PressKey(box, Qt::Key_Return); });

    try {
        PrintPicture(Pattern(534, 495, 6));
        ADD_FAILURE() << "printed without a printer";
    } catch (const EPrinter& error) {
        EXPECT_STREQ(error.what(), "既定のプリンタが設定されていません");
    }
    EXPECT_TRUE(answerer.seen.empty());
}

}  // namespace
}  // namespace sorinda
