#include "output/spooler.h"

#include <dlfcn.h>

#include <QPrinterInfo>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "output/spooler_errand.h"

namespace sorinda {

namespace {

constexpr int FallbackResolution = 1200;

// How long the spooler may stay silent before we look whether the errand gives up;
// a trickling server is looked at between its bytes.
constexpr double SilenceCheckSeconds = 0.25;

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
    decltype(&cupsServer) server;
    decltype(&cupsSetServer) setServer;
    decltype(&ippPort) port;
    decltype(&cupsEncryption) encryption;
    decltype(&cupsSetPasswordCB2) setPasswordCallback;
    decltype(&httpConnect2) connect;
    decltype(&httpClose) close;
    decltype(&httpSetTimeout) setTimeout;
    decltype(&httpGetStatus) httpStatus;
    decltype(&httpError) connectionError;
    decltype(&ippNewRequest) newRequest;
    decltype(&cupsDoRequest) doRequest;
    decltype(&ippGetStatusCode) statusCode;
    decltype(&ippErrorString) statusName;
    decltype(&ippDelete) deleteIpp;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library, or nullptr when it cannot be loaded. Qt's own CUPS support loads the
// same library by the same name, so both share one copy and each thread's last error.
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
            Resolve(library, "cupsServer", c.server) &&
            Resolve(library, "cupsSetServer", c.setServer) && Resolve(library, "ippPort", c.port) &&
            Resolve(library, "cupsEncryption", c.encryption) &&
            Resolve(library, "cupsSetPasswordCB2", c.setPasswordCallback) &&
            Resolve(library, "httpConnect2", c.connect) && Resolve(library, "httpClose", c.close) &&
            Resolve(library, "httpSetTimeout", c.setTimeout) &&
            Resolve(library, "httpGetStatus", c.httpStatus) &&
            Resolve(library, "httpError", c.connectionError) &&
            Resolve(library, "ippNewRequest", c.newRequest) &&
            Resolve(library, "cupsDoRequest", c.doRequest) &&
            Resolve(library, "ippGetStatusCode", c.statusCode) &&
            Resolve(library, "ippErrorString", c.statusName) &&
            Resolve(library, "ippDelete", c.deleteIpp))
            return c;
        dlclose(library);
        return std::nullopt;
    }();
    return cups ? &*cups : nullptr;
}

thread_local bool loginAsked = false;

const char* DeclinePassword(const char*, http_t*, const char*, const char*, void*)
{
    loginAsked = true;
    return nullptr;
}

// Qt's print support is made by the first call that needs it and puts its password
// dialog into the thread that made it. Made here against a server that cannot be
// reached (a path that is no socket), it talks to nobody, and our callback goes back.
void MakeQtPrintSupport(const CupsLibrary& cups)
{
    static std::once_flag made;
    std::call_once(made, [&cups] {
        cups.setServer("/dev/null");
        QPrinterInfo::defaultPrinter();
        cups.setServer(nullptr);
        cups.setPasswordCallback(DeclinePassword, nullptr);
    });
}

}  // namespace

void PrepareSpoolerThread()
{
    loginAsked = false;
    const CupsLibrary* const cups = Cups();
    if (cups == nullptr) return;
    cups->setPasswordCallback(DeclinePassword, nullptr);
    MakeQtPrintSupport(*cups);
}

bool LoginAsked() { return loginAsked; }

int LastSpoolerStatus()
{
    const CupsLibrary* const cups = Cups();
    return cups != nullptr ? cups->lastError() : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

SpoolerConnection::SpoolerConnection(const SpoolerErrand& errand) : errand_(errand)
{
    const CupsLibrary* const cups = Cups();
    if (cups == nullptr) return;
    using std::chrono::milliseconds;
    const auto left =
        std::chrono::duration_cast<milliseconds>(errand.Deadline() - SpoolerErrand::Clock::now());
    http_ = cups->connect(cups->server(), cups->port(), nullptr, AF_UNSPEC, cups->encryption(), 1,
                          static_cast<int>(std::max<milliseconds::rep>(left.count(), 1)), nullptr);
    if (http_ == nullptr) {
        gaveUp_ = errand.GivingUp();
        return;
    }
    cups->setTimeout(http_, SilenceCheckSeconds, KeepWaiting, this);
}

SpoolerConnection::~SpoolerConnection()
{
    if (http_ != nullptr) Cups()->close(http_);
}

int SpoolerConnection::KeepWaiting(http_t*, void* connection)
{
    auto* self = static_cast<SpoolerConnection*>(connection);
    if (self->errand_.GivingUp()) self->gaveUp_ = true;
    return self->gaveUp_ ? 0 : 1;
}

SpoolerReply SpoolerConnection::AskDefaultQueue()
{
    SpoolerReply reply;
    reply.gaveUp = gaveUp_;
    if (http_ == nullptr) return reply;
    const CupsLibrary& cups = *Cups();
    reply.connected = true;
    ipp_t* const response = cups.doRequest(http_, cups.newRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const ipp_status_t status = response != nullptr ? cups.statusCode(response) : cups.lastError();
    cups.deleteIpp(response);
    reply.gaveUp = gaveUp_;
    reply.loginAsked = loginAsked;
    reply.httpStatus = cups.httpStatus(http_);
    reply.httpErrno = cups.connectionError(http_);
    reply.ippStatus = status;
    reply.ippStatusName = cups.statusName(status);
    return reply;
}

int SpoolerConnection::QueueResolution(const QString& queue)
{
    if (http_ == nullptr) return FallbackResolution;
    const CupsLibrary* const cups = Cups();
    // Qt names an instance of a queue "queue/instance".
    const QByteArray name = queue.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = queue.section(u'/', 1).toLocal8Bit();
    const auto freeDest = [cups](cups_dest_t* dest) { cups->freeDests(1, dest); };
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(
        cups->getNamedDest(http_, name.constData(),
                           instance.isEmpty() ? nullptr : instance.constData()),
        freeDest);
    if (!dest) return FallbackResolution;
    const std::unique_ptr<cups_dinfo_t, decltype(cups->freeDestInfo)> info(
        cups->copyDestInfo(http_, dest.get()), cups->freeDestInfo);
    if (!info) return FallbackResolution;
    ipp_attribute_t* resolution =
        cups->findDestDefault(http_, dest.get(), info.get(), "printer-resolution");
    if (resolution == nullptr) return FallbackResolution;
    int vertical = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int horizontal = cups->getResolution(resolution, 0, &vertical, &units);
    if (horizontal <= 0) return FallbackResolution;
    return units == IPP_RES_PER_CM ? qRound(horizontal * 2.54) : horizontal;
}

}  // namespace sorinda
