#pragma once

#include <optional>
#include <string>

namespace sorinda {

// How the print spooler took one request, in the terms its client library reports.
struct SpoolerReply {
    bool connected = false;     // a connection was made
    bool gaveUp = false;        // we stopped waiting: the deadline passed or the user cancelled
    bool loginAsked = false;    // the server asked for a password
    int httpStatus = 0;         // the HTTP status of the answer; below 100 when none could be read
    int httpErrno = 0;          // the connection's errno when no status could be read
    int ippStatus = 0;          // the IPP status of the answer (RFC 8011 status codes)
    std::string ippStatusName;  // its keyword, such as "server-error-internal-error"
};

// The message of the error to report for the reply to a question about the default
// queue, or nothing when the spooler answered as a working one does ("no default
// queue" included: that is an answer, reported by whoever finds none).
std::optional<std::string> SpoolerProblem(const SpoolerReply& reply);

// The same question asked again just before a job is handed over: only a server that
// does not answer or asks for a login stops the job there; any other failure shows
// when the job itself is refused (JobProblem).
std::optional<std::string> StallOrLogin(const SpoolerReply& reply);

// The message of the error to report once the job was handed over, from the IPP
// status the hand-over ended with; nothing when the spooler took the job.
std::optional<std::string> JobProblem(int ippStatus, bool loginAsked);

}  // namespace sorinda
