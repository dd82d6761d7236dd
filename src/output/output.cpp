#include "output/output.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/output/print_rect.h"
#include "toolkit/dialogs.h"

namespace sorinda {

namespace {

constexpr int FallbackResolution = 1200;

// How long the spooler may stay silent in one wait of a conversation before we
// give up on it; a spooler that works answers in milliseconds.
constexpr double SpoolerSilenceSeconds = 2.0;

// libcups's connection of the calling thread, which every call given
// CUPS_HTTP_DEFAULT uses. Exported, but not in the headers.
using ConnectFunction = http_t* (*)();

// libcups, and the TLS, Kerberos and Avahi libraries it brings, are loaded when the
// program first asks the spooler, not at every start: a program that mostly draws
// starts without them and holds about 3 MB less. The header gives the types only.
struct CupsLibrary {
    decltype(&cupsGetNamedDest) getNamedDest;
    decltype(&cupsFreeDests) freeDests;
    decltype(&cupsCopyDestInfo) copyDestInfo;
    decltype(&cupsFreeDestInfo) freeDestInfo;
    decltype(&cupsFindDestDefault) findDestDefault;
    decltype(&ippGetResolution) getResolution;
    decltype(&cupsLastError) lastError;
    ConnectFunction connect;
    decltype(&httpSetTimeout) setTimeout;
    decltype(&ippNewRequest) newRequest;
    decltype(&cupsDoRequest) doRequest;
    decltype(&ippDelete) deleteIpp;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library, or nullptr when it cannot be loaded. Qt's own CUPS support loads the
// same library by the same name, so both share one copy and one last error.
const CupsLibrary* Cups()
{
    static const std::optional<CupsLibrary> cups = []() -> std::optional<CupsLibrary> {
        void* const library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return std::nullopt;
        CupsLibrary c{};
        if (Resolve(library, "cupsGetNamedDest", c.getNamedDest) &&
            Resolve(library, "cupsFreeDests", c.freeDests) &&
            Resolve(library, "cupsCopyDestInfo", c.copyDestInfo) &&
            Resolve(library, "cupsFreeDestInfo", c.freeDestInfo) &&
            Resolve(library, "cupsFindDestDefault", c.findDestDefault) &&
            Resolve(library, "ippGetResolution", c.getResolution) &&
            Resolve(library, "cupsLastError", c.lastError) &&
            Resolve(library, "_cupsConnect", c.connect) &&
            Resolve(library, "httpSetTimeout", c.setTimeout) &&
            Resolve(library, "ippNewRequest", c.newRequest) &&
            Resolve(library, "cupsDoRequest", c.doRequest) &&
            Resolve(library, "ippDelete", c.deleteIpp))
            return c;
        dlclose(library);
        return std::nullopt;
    }();
    return cups ? &*cups : nullptr;
}

bool spoolerFellSilent = false;

int GiveUpOnSilence(http_t*, void*)
{
    spoolerFellSilent = true;
    return 0;
}

// Every conversation of this thread with the spooler, Qt's print plugin's
// included, goes through libcups's one connection of the thread. Without a
// limit, a spooler that accepts and never answers holds the window for minutes;
// with it, each wait ends after a short silence. Then the spooler is asked for
// its default queue, so that a silent one is found by this one question.
void LimitSpoolerSilence()
{
    spoolerFellSilent = false;
    const CupsLibrary* const cups = Cups();
    if (cups == nullptr) return;
    http_t* const http = cups->connect();
    if (http == nullptr) return;
    cups->setTimeout(http, SpoolerSilenceSeconds, GiveUpOnSilence, nullptr);
    cups->deleteIpp(cups->doRequest(http, cups->newRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
}

// Throws when the spooler stayed silent since LimitSpoolerSilence.
void ThrowIfSpoolerFellSilent()
{
    if (spoolerFellSilent) throw EPrinter("印刷サーバーが応答しません");
}

// Qt's CUPS engine hands the finished job to the spooler inside end(), drops the
// result and returns true regardless. That hand-over is the last CUPS call on this
// thread, so libcups still holds its outcome afterwards.
bool SpoolerRefusedTheJob(const QPrinter& printer)
{
    const bool toSpooler =
        printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
    const CupsLibrary* const cups = toSpooler ? Cups() : nullptr;
    return cups != nullptr && cups->lastError() > IPP_STATUS_OK_CONFLICTING;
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

int QueueResolution(const QString& queue)
{
    const CupsLibrary* const cups = Cups();
    if (cups == nullptr) return FallbackResolution;
    // Qt names an instance of a queue "queue/instance".
    const QByteArray name = queue.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = queue.section(u'/', 1).toLocal8Bit();
    const auto freeDest = [cups](cups_dest_t* dest) { cups->freeDests(1, dest); };
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(
        cups->getNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                           instance.isEmpty() ? nullptr : instance.constData()),
        freeDest);
    if (!dest) return FallbackResolution;
    const std::unique_ptr<cups_dinfo_t, decltype(cups->freeDestInfo)> info(
        cups->copyDestInfo(CUPS_HTTP_DEFAULT, dest.get()), cups->freeDestInfo);
    if (!info) return FallbackResolution;
    ipp_attribute_t* resolution =
        cups->findDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution");
    if (resolution == nullptr) return FallbackResolution;
    int vertical = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int horizontal = cups->getResolution(resolution, 0, &vertical, &units);
    if (horizontal <= 0) return FallbackResolution;
    return units == IPP_RES_PER_CM ? qRound(horizontal * 2.54) : horizontal;
}

void PrintPicture(const QImage& picture)
{
    LimitSpoolerSilence();
    ThrowIfSpoolerFellSilent();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    ThrowIfSpoolerFellSilent();
    if (info.isNull()) throw EPrinter("既定のプリンタが設定されていません");
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setResolution(QueueResolution(info.printerName()));
    ThrowIfSpoolerFellSilent();
    PrintPicture(picture, printer);
}

void PrintPicture(const QImage& picture, QPrinter& printer)
{
    // The page reaches the printer's own margins; Qt's default ones are no printer's.
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
    // The page's printable width, in the same device pixels the painter draws in.
    const PrintRect rect = ComputePrintRect(printer.width(), picture.width(), picture.height());
    if (AskYesNo("警告", "グラフを印刷します。よろしいですか？", QuestionIcon::Warning) !=
        Answer::Yes)
        return;
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer)) throw EPrinter("印刷を開始できません");
    // Thin one-pixel lines blur under JPEG: send the bitmap as it is.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QRect(rect.left, rect.top, EdgeSpan(rect.left, rect.right),
                            EdgeSpan(rect.top, rect.bottom)),
                      picture);
    const bool ended = painter.end();
    ThrowIfSpoolerFellSilent();
    if (!ended || SpoolerRefusedTheJob(printer)) throw EPrinter("印刷を完了できません");
}

}  // namespace sorinda
