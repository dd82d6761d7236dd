/*
 * Turns the outcome of a spooler request into the one message to show, or nothing when printing
 * can go on. Each function tests its conditions in order and the first match decides, so a reply
 * with several troubles is reported by the earliest test it meets.
 */
#include "core/output/spooler_reply.h"

#include <cerrno>

namespace sorinda {

namespace {

constexpr int HttpOk = 200;
constexpr int HttpUnauthorized = 401;
// IPP statuses up to successful-ok-conflicting-attributes are successes.
constexpr int IppLastSuccess = 0x0002;
constexpr int IppNotFound = 0x0406;

// A peer that hung up before it said anything is no server we reached.
bool ClosedUnanswered(const SpoolerReply& reply)
{
    return reply.httpStatus < 100 && (reply.httpErrno == EPIPE || reply.httpErrno == ECONNRESET);
}

const char* const Silent = "印刷サーバーが応答しません";
const char* const Login = "印刷サーバーがログインを求めています";

bool AsksForLogin(const SpoolerReply& reply)
{
    return reply.loginAsked || reply.httpStatus == HttpUnauthorized;
}

std::string ReturnedError(const std::string& status)
{
    return "印刷サーバーがエラーを返しました (" + status + ")";
}

}  // namespace

std::optional<std::string> SpoolerProblem(const SpoolerReply& reply)
{
    if (reply.gaveUp) return Silent;
    // A peer that hung up also has a status below 100, so it must be caught before the test for an
    // unreadable answer.
    if (!reply.connected || ClosedUnanswered(reply)) return "印刷サーバーに接続できません";
    if (AsksForLogin(reply)) return Login;
    if (reply.httpStatus < 100) return ReturnedError("HTTP として読めない応答");
    if (reply.httpStatus != HttpOk)
        return ReturnedError("HTTP " + std::to_string(reply.httpStatus));
    // Statuses 0x0000 to 0x0002 and 0x0406 pass; 0x0500, for example, is reported by its name.
    if (reply.ippStatus > IppLastSuccess && reply.ippStatus != IppNotFound)
        return ReturnedError(reply.ippStatusName);
    return std::nullopt;
}

std::optional<std::string> StallOrLogin(const SpoolerReply& reply)
{
    if (reply.gaveUp) return Silent;
    // A reply without a connection gives nothing here, even if its other fields suggest a login.
    if (reply.connected && AsksForLogin(reply)) return Login;
    return std::nullopt;
}

std::optional<std::string> JobProblem(int ippStatus, bool loginAsked)
{
    // A login request comes first, as the general message would hide it. Unlike in SpoolerProblem,
    // 0x0406 counts as a failure here.
    if (loginAsked) return Login;
    if (ippStatus > IppLastSuccess) return "印刷を完了できません";
    return std::nullopt;
}

}  // namespace sorinda
