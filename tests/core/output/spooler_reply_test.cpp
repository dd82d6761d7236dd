/*
 * Table-driven tests of three functions that judge a print server's answer and return either a
 * message text or nullopt when there is nothing to report. SpoolerProblem and StallOrLogin take
 * the same SpoolerReply but differ in which failures they report, while JobProblem looks only at
 * an IPP status and a login flag. Each suite feeds its table through one parameterized test, and
 * the tables share the expected texts and the helpers that build replies.
 */
#include "core/output/spooler_reply.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

namespace sorinda {
namespace {

// Shared by two suites, so the same reply may carry different expectations: an unconnected one is
// Unreachable for SpoolerProblem and nullopt for StallOrLogin.
struct ReplyCase {
    const char* name;
    SpoolerReply reply;
    std::optional<std::string> problem;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReplyCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class SpoolerReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(SpoolerReplyTest, TellsWhatWentWrong)
{
    EXPECT_EQ(SpoolerProblem(GetParam().reply), GetParam().problem);
}

// A reply from a server that was reached; fields not set here keep the defaults of SpoolerReply.
// Cases where the exchange broke off after connecting pass -1 as the HTTP status.
SpoolerReply Answered(int httpStatus, int ippStatus, const char* ippName = "")
{
    SpoolerReply reply;
    reply.connected = true;
    reply.httpStatus = httpStatus;
    reply.ippStatus = ippStatus;
    reply.ippStatusName = ippName;
    return reply;
}

// Works on its own copy, so a case can be written as one expression inside Values. The plain
// function pointer accepts only lambdas that capture nothing.
SpoolerReply With(SpoolerReply reply, void (*change)(SpoolerReply&))
{
    change(reply);
    return reply;
}

const std::string Silent = "印刷サーバーが応答しません";
const std::string Unreachable = "印刷サーバーに接続できません";
const std::string Login = "印刷サーバーがログインを求めています";

// The cases fix which sign wins when several are present. Answered(500, 0x0502) must give "HTTP
// 500", so the HTTP error comes before the IPP status, which counts only once HTTP is 200. With -1
// the errno decides: EPIPE and ECONNRESET mean unreachable, EINVAL an unreadable answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerReplyTest,
    ::testing::Values(
        ReplyCase{"DefaultQueueNamed", Answered(200, 0x0000), std::nullopt},
        ReplyCase{"DefaultQueueNamedWithConflicts", Answered(200, 0x0002), std::nullopt},
        // A working server without a default queue: no problem of the server's.
        ReplyCase{"NoDefaultQueue", Answered(200, 0x0406, "client-error-not-found"), std::nullopt},
        ReplyCase{"NoConnection", SpoolerReply{}, Unreachable},
        ReplyCase{"HungUpUnanswered",
                  With(Answered(-1, 0x0500), [](SpoolerReply& r) { r.httpErrno = EPIPE; }),
                  Unreachable},
        ReplyCase{"ResetUnanswered",
                  With(Answered(-1, 0x0500), [](SpoolerReply& r) { r.httpErrno = ECONNRESET; }),
                  Unreachable},
        // Whatever it said before, a wait we gave up on is a server that does not answer.
        ReplyCase{"GaveUpWaiting",
                  With(Answered(-1, 0x0500),
                       [](SpoolerReply& r) {
                           r.gaveUp = true;
                           // Set along with gaveUp to check that the flag decides before the errno
                           // is looked at.
                           r.httpErrno = ETIMEDOUT;
                       }),
                  Silent},
        ReplyCase{"GaveUpConnecting",
                  With(SpoolerReply{}, [](SpoolerReply& r) { r.gaveUp = true; }), Silent},
        ReplyCase{"AskedForPassword",
                  With(Answered(1000, 0x1000, "cups-authentication-canceled"),
                       [](SpoolerReply& r) { r.loginAsked = true; }),
                  Login},
        ReplyCase{"Unauthorized", Answered(401, 0x0403), Login},
        ReplyCase{"NotHttp",
                  With(Answered(-1, 0x0500), [](SpoolerReply& r) { r.httpErrno = EINVAL; }),
                  "印刷サーバーがエラーを返しました (HTTP として読めない応答)"},
        ReplyCase{"InternalServerError", Answered(500, 0x0502),
                  "印刷サーバーがエラーを返しました (HTTP 500)"},
        ReplyCase{"Busy", Answered(503, 0x0502), "印刷サーバーがエラーを返しました (HTTP 503)"},
        ReplyCase{"IppError", Answered(200, 0x0500, "server-error-internal-error"),
                  "印刷サーバーがエラーを返しました (server-error-internal-error)"},
        ReplyCase{"IppClientError", Answered(200, 0x0400, "client-error-bad-request"),
                  "印刷サーバーがエラーを返しました (client-error-bad-request)"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// Just before a job is handed over, only a stall or a login stops it; the rest
// shows when the job itself is refused.
class SpoolerReplyStallTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(SpoolerReplyStallTest, OnlyAStallOrALoginStopsTheJob)
{
    EXPECT_EQ(StallOrLogin(GetParam().reply), GetParam().problem);
}

// Unauthorized leaves loginAsked unset, so the 401 alone must be enough for Login.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerReplyStallTest,
    ::testing::Values(
        ReplyCase{"Answered", Answered(200, 0x0000), std::nullopt},
        ReplyCase{"GaveUp", With(Answered(-1, 0x0500), [](SpoolerReply& r) { r.gaveUp = true; }),
                  Silent},
        ReplyCase{"AskedForPassword",
                  With(Answered(1000, 0x1000), [](SpoolerReply& r) { r.loginAsked = true; }),
                  Login},
        ReplyCase{"Unauthorized", Answered(401, 0x0403), Login},
        // A stopped spooler: the job's own refusal reports it.
        ReplyCase{"NoConnection", SpoolerReply{}, std::nullopt},
        ReplyCase{"InternalServerError", Answered(500, 0x0502), std::nullopt},
        ReplyCase{"IppError", Answered(200, 0x0500, "server-error-internal-error"), std::nullopt}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

struct JobCase {
    const char* name;
    int ippStatus;
    bool loginAsked;
    std::optional<std::string> problem;
};

void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class SpoolerReplyJobTest : public ::testing::TestWithParam<JobCase> {};

TEST_P(SpoolerReplyJobTest, TheHandOverTellsWhetherTheJobWasTaken)
{
    EXPECT_EQ(JobProblem(GetParam().ippStatus, GetParam().loginAsked), GetParam().problem);
}

// One text for every refusal other than a login; the IPP status is not named in it.
const std::string NotFinished = "印刷を完了できません";

// 0x0002 still counts as taken, so success is not just zero. 0x0406, no problem to SpoolerProblem,
// is a failure here. LoginAsked pairs the flag with a status that is no success either, so the
// flag must win over NotFinished.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerReplyJobTest,
    ::testing::Values(JobCase{"Taken", 0x0000, false, std::nullopt},
                      JobCase{"TakenWithConflicts", 0x0002, false, std::nullopt},
                      JobCase{"NotAcceptingJobs", 0x0506, false, NotFinished},
                      JobCase{"Unreachable", 0x0502, false, NotFinished},
                      JobCase{"QueueGone", 0x0406, false, NotFinished},
                      JobCase{"LoginAsked", 0x1000, true, Login}),
    [](const ::testing::TestParamInfo<JobCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorinda
