#include "output/output.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/base/errors.h"
#include "core/output/print_rect.h"
#include "core/output/spooler_reply.h"
#include "output/printing_dialog.h"
#include "output/spooler.h"
#include "output/spooler_errand.h"
#include "toolkit/dialogs.h"

namespace sorinda {

namespace {

using std::chrono::milliseconds;

struct Deadlines {
    milliseconds find{10000};
    milliseconds send{60000};
};

// SORINDA_TEST_PRINT_DEADLINE=SECONDS sets both deadlines to that many seconds, so the
// tests of servers that misbehave need not wait ten seconds for each.
Deadlines SpoolerDeadlines()
{
    bool isNumber = false;
    const double seconds = qEnvironmentVariable("SORINDA_TEST_PRINT_DEADLINE").toDouble(&isNumber);
    if (!isNumber || seconds <= 0) return {};
    const milliseconds limit{qRound64(seconds * 1000)};
    return {limit, limit};
}

void ThrowIf(const std::optional<std::string>& problem)
{
    if (problem) throw EPrinter(*problem);
}

// Qt's calls on an errand's thread ask for passwords through our callback as well.
void ThrowIfLoginAsked()
{
    SpoolerReply reply;
    reply.connected = true;
    reply.loginAsked = LoginAsked();
    ThrowIf(StallOrLogin(reply));
}

// Runs the work on an errand and waits for it in the box. Throws what the work threw,
// or EPrinter when the deadline passed first; false when the user stopped the wait.
bool RunErrand(TPrintingDlg& box, milliseconds limit,
               std::function<void(const SpoolerErrand&)> work)
{
    const auto errand = SpoolerErrand::Start(SpoolerErrand::Clock::now() + limit, std::move(work));
    switch (box.Wait([&errand] { return errand->Finished(); }, errand->Deadline())) {
        case TPrintingDlg::WaitEnd::Finished:
            errand->RethrowError();
            return true;
        case TPrintingDlg::WaitEnd::TimedOut: {
            errand->Abandon();
            SpoolerReply unanswered;
            unanswered.gaveUp = true;
            ThrowIf(SpoolerProblem(unanswered));
            return false;
        }
        case TPrintingDlg::WaitEnd::Cancelled:
            errand->Abandon();
            return false;
    }
    return false;
}

// On an errand's thread: the default printer at its queue's resolution.
std::shared_ptr<QPrinter> FindDefaultPrinter(const SpoolerErrand& errand)
{
    SpoolerConnection spooler(errand);
    // A server that stalls, refuses or fails is found by this one question, on a
    // connection whose waits end with the errand; Qt's own waits do not.
    ThrowIf(SpoolerProblem(spooler.AskDefaultQueue()));
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    ThrowIfLoginAsked();
    if (info.isNull()) throw EPrinter("既定のプリンタが設定されていません");
    const int resolution = spooler.QueueResolution(info.printerName());
    auto printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    printer->setResolution(resolution);
    return printer;
}

bool ToSpooler(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

// On an errand's thread: draws the page and hands it over.
void SendPage(const SpoolerErrand& errand, QPrinter& printer, const QImage& picture,
              const PrintRect& rect)
{
    if (ToSpooler(printer)) {
        SpoolerConnection spooler(errand);
        ThrowIf(StallOrLogin(spooler.AskDefaultQueue()));
    }
    // Once begun, a document can only be ended, and ending it sends the page.
    if (errand.GivingUp()) return;
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer)) throw EPrinter("印刷を開始できません");
    // Thin one-pixel lines blur under JPEG: send the bitmap as it is.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QRect(rect.left, rect.top, EdgeSpan(rect.left, rect.right),
                            EdgeSpan(rect.top, rect.bottom)),
                      picture);
    if (!painter.end()) throw EPrinter("印刷を完了できません");
    // Qt's CUPS engine drops the hand-over's result and reports success regardless;
    // libcups still holds it as this thread's last error.
    if (ToSpooler(printer)) ThrowIf(JobProblem(LastSpoolerStatus(), LoginAsked()));
}

}  // namespace

void CopyPictureToClipboard(const QImage& picture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(picture);
    const QMimeData* data = clipboard->mimeData();
    if (data == nullptr || !data->hasImage())
        throw EClipboardException("クリップボードを開けません");
    ShowInformation("情報", std::string("グラフをクリップボードにコピーしました。") + "\n\r" +
                                "ワープロやお絵かきソフトなどに貼り付けてご利用下さい。");
}

void PrintPicture(const QImage& picture, TPrintingDlg& box)
{
    // The surface repaints while the program waits: the page is the picture of now.
    const QImage page = picture.copy();
    auto found = std::make_shared<std::shared_ptr<QPrinter>>();
    if (!RunErrand(box, SpoolerDeadlines().find,
                   [found](const SpoolerErrand& errand) { *found = FindDefaultPrinter(errand); }))
        return;
    PrintPicture(page, *found, box);
}

void PrintPicture(const QImage& picture, std::shared_ptr<QPrinter> printer, TPrintingDlg& box)
{
    const QImage page = picture.copy();
    auto width = std::make_shared<int>(0);
    const bool fitted =
        RunErrand(box, SpoolerDeadlines().find, [printer, width](const SpoolerErrand&) {
            // The page reaches the printer's own margins; Qt's default ones are no printer's.
            const QPageLayout layout = printer->pageLayout();
            printer->setPageMargins(layout.minimumMargins(), layout.units());
            // The page's printable width, in the same device pixels the painter draws in.
            *width = printer->width();
        });
    if (!fitted) return;
    const PrintRect rect = ComputePrintRect(*width, page.width(), page.height());
    if (AskYesNo("警告", "グラフを印刷します。よろしいですか？", QuestionIcon::Warning) !=
        Answer::Yes)
        return;
    RunErrand(box, SpoolerDeadlines().send, [printer, page, rect](const SpoolerErrand& errand) {
        SendPage(errand, *printer, page, rect);
    });
}

bool SpoolerStillBusy() { return SpoolerErrand::AnyRunning(); }

}  // namespace sorinda
