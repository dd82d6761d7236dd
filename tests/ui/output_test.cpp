#include "output/output.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRectF>
#include <QTest>
#include <QtGlobal>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "output/printing_dialog.h"
#include "support/temp_folder.h"
#include "support/ui/modals.h"

namespace sorinda {
namespace {

// Each command below opens message boxes only: OnBox fails the test on anything else.
using test::Modals;
using test::OnBox;
using test::SeenWindow;

void PressKey(QMessageBox* box, Qt::Key key) { QTest::keyClick(box, key); }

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

// Copying, and printing to a PDF file, so a page that is produced can be seen on disk.
class OutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // No spooler reachable: the printer tests never reach a real queue, and the
        // default-printer case reaches no spooler at all.
        qputenv("CUPS_SERVER", "/nonexistent/sorinda-test/cups.sock");
    }

    void SetUp() override
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(PdfPath());
    }

    QString PdfPath() const { return QString::fromStdString(dir.FilePath("page.pdf")); }

    test::TempFolder dir;
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    TPrintingDlg box;
};

TEST_F(OutputTest, CopyPutsThePictureOnTheClipboardThenTellsTheUser)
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

TEST_F(OutputTest, EachCopyReplacesTheContentAndShowsTheBox)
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

struct AnswerCase {
    const char* name;
    std::function<void(QMessageBox*)> answer;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class OutputPrintAnswerTest : public OutputTest,
                              public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OutputPrintAnswerTest, AnythingButYesPrintsNothing)
{
    Modals answerer;
    answerer.Then(OnBox(GetParam().answer));

    PrintPicture(Pattern(534, 495, 4), printer, box);

    EXPECT_TRUE(answerer.WaitAnswered());
    QTest::qWait(50);  // nothing follows the answer
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, PrintQuestion);
    EXPECT_FALSE(QFile::exists(PdfPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OutputPrintAnswerTest,
    ::testing::Values(AnswerCase{"No", [](QMessageBox* box) { test::ClickButtonOf(box, No); }},
                      AnswerCase{"Escape",
                                 [](QMessageBox* box) { PressKey(box, Qt::Key_Escape); }}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(OutputTest, PrintAsksWithTheWarningAndPrintsOnePageOnYes)
{
    Modals answerer;
    answerer.Then(OnBox([](QMessageBox* box) { PressKey(box, Qt::Key_Return); }));

    PrintPicture(Pattern(534, 495, 5), printer, box);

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
    EXPECT_TRUE(printer->docName().isEmpty());
}

struct PageCase {
    const char* name;
    int dpi;
    // Margins the printer holds before printing, in millimetres; none: Qt's default ones.
    std::optional<QMarginsF> before;
    int fullWidth;  // A4, 595 points, in device pixels at that resolution
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

std::string Text(const QRectF& r)
{
    std::ostringstream text;
    text << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
    return text.str();
}

// The page the painter draws on against the whole sheet, in device pixels.
::testing::AssertionResult PageIsTheWholeSheet(const QPrinter& printer)
{
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    if (page == paper) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "page " << Text(page) << ", sheet " << Text(paper);
}

class OutputPrintPageTest : public OutputTest, public ::testing::WithParamInterface<PageCase> {};

// A PDF file reports no margins of its own: the page, and so the width the picture
// is fitted to, is the whole sheet at the printer's resolution, already when the
// question asks.
TEST_P(OutputPrintPageTest, ThePageReachesThePrintersOwnMarginsBeforeTheQuestion)
{
    const PageCase& c = GetParam();
    printer->setResolution(c.dpi);
    if (c.before) {
        ASSERT_TRUE(printer->setPageMargins(*c.before, QPageLayout::Millimeter));
    }
    ASSERT_EQ(printer->pageLayout().minimumMargins(), QMarginsF());
    ASSERT_FALSE(PageIsTheWholeSheet(*printer)) << "the printer starts with margins";
    int widthAsked = 0;
    Modals answerer;
    answerer.Then(OnBox([&](QMessageBox* box) {
        widthAsked = printer->width();
        PressKey(box, Qt::Key_Return);
    }));

    PrintPicture(Pattern(534, 495, 7), printer, box);

    EXPECT_TRUE(answerer.WaitAnswered());
    EXPECT_EQ(widthAsked, c.fullWidth);
    EXPECT_EQ(printer->width(), c.fullWidth);
    EXPECT_TRUE(PageIsTheWholeSheet(*printer));
    EXPECT_EQ(printer->resolution(), c.dpi) << "the given printer keeps its resolution";
    EXPECT_TRUE(QFile::exists(PdfPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, OutputPrintPageTest,
    ::testing::Values(PageCase{"QtDefaultMarginsAt1200", 1200, std::nullopt, 9917},
                      PageCase{"QtDefaultMarginsAt600", 600, std::nullopt, 4958},
                      PageCase{"QtDefaultMarginsAt300", 300, std::nullopt, 2479},
                      PageCase{"WideMarginsAt600", 600, QMarginsF(25, 30, 20, 15), 4958}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(OutputTest, PrintZeroWidthSurfaceFailsBeforeTheQuestion)
{
    Modals noneExpected;

    EXPECT_THROW(PrintPicture(QImage(0, 495, QImage::Format_RGB32), printer, box), EZeroDivide);

    QTest::qWait(50);
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
    EXPECT_FALSE(QFile::exists(PdfPath()));
}

TEST_F(OutputTest, PrintUnreachableSpoolerFailsBeforeTheQuestion)
{
    Modals noneExpected;

    try {
        PrintPicture(Pattern(534, 495, 6), box);
        ADD_FAILURE() << "printed without a spooler";
    } catch (const EPrinter& error) {
        EXPECT_STREQ(error.what(), "印刷サーバーに接続できません");
    }
    QTest::qWait(50);
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
}

}  // namespace
}  // namespace sorinda

namespace sorinda {
namespace {

// A print server that takes every connection into its backlog and never answers,
// named as the spooler for as long as it lives.
class SilentServer {
public:
    explicit SilentServer(const std::string& path) : previous_(qgetenv("CUPS_SERVER"))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        listening_ =
            socket_ >= 0 &&
            bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            listen(socket_, 16) == 0;
        qputenv("CUPS_SERVER", QByteArray::fromStdString(path));
    }
    ~SilentServer()
    {
        qputenv("CUPS_SERVER", previous_);
        if (socket_ >= 0) close(socket_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool Listening() const { return listening_; }

private:
    QByteArray previous_;
    int socket_ = -1;
    bool listening_ = false;
};

// An abandoned print ends its wait on the silent server by itself.
::testing::AssertionResult PrintEnds()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (SpoolerStillBusy() && std::chrono::steady_clock::now() < until) QTest::qWait(20);
    if (!SpoolerStillBusy()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the abandoned print still waits for the server";
}

TEST_F(OutputTest, PrintStoppedWhileFindingThePrinterEndsWithNothingSaid)
{
    SilentServer server(dir.FilePath("cups.sock"));
    ASSERT_TRUE(server.Listening());
    Modals answerer;
    answerer.Then([](QWidget* window) {
        QTest::mouseClick(window->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    });

    EXPECT_NO_THROW(PrintPicture(Pattern(534, 495, 8), box));

    EXPECT_TRUE(answerer.WaitAnswered());
    QTest::qWait(50);  // nothing follows the stop
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].name, "PrintingDlg");
    EXPECT_EQ(answerer.Opened().size(), 1u) << "only the box";
    EXPECT_TRUE(PrintEnds());
}

TEST_F(OutputTest, PrintSilentSpoolerFailsAtTheDeadlineBeforeTheQuestion)
{
    SilentServer server(dir.FilePath("cups.sock"));
    ASSERT_TRUE(server.Listening());
    // Shorter than the wait before the box shows: no box either.
    qputenv("SORINDA_TEST_PRINT_DEADLINE", "0.3");
    Modals noneExpected;

    try {
        PrintPicture(Pattern(534, 495, 9), box);
        ADD_FAILURE() << "printed without an answer";
    } catch (const EPrinter& error) {
        EXPECT_STREQ(error.what(), "印刷サーバーが応答しません");
    }
    qunsetenv("SORINDA_TEST_PRINT_DEADLINE");

    QTest::qWait(50);
    EXPECT_EQ(noneExpected.Opened(), std::vector<std::string>());
    EXPECT_TRUE(PrintEnds());
}

}  // namespace
}  // namespace sorinda
