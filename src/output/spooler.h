#pragma once

#include <cups/cups.h>

#include "core/output/spooler_reply.h"

class QString;

namespace sorinda {

class SpoolerErrand;

// First thing on every thread that talks to the spooler. libcups asks for a password
// through a callback of each thread; ours declines and notes it (LoginAsked), so Qt's
// own, a login dialog that must never open off the window's thread, never runs there.
void PrepareSpoolerThread();

// Whether the server asked this thread for a password since PrepareSpoolerThread.
bool LoginAsked();

// The IPP status of this thread's last request to the spooler, Qt's included.
int LastSpoolerStatus();

// A connection of our own to the spooler for one errand: connecting and every wait
// on it end once the errand gives up, however slowly the server trickles.
class SpoolerConnection {
public:
    explicit SpoolerConnection(const SpoolerErrand& errand);
    ~SpoolerConnection();
    SpoolerConnection(const SpoolerConnection&) = delete;
    SpoolerConnection& operator=(const SpoolerConnection&) = delete;

    // Asks the spooler which queue is its default, and tells how that went.
    SpoolerReply AskDefaultQueue();

    // The resolution, in dots per inch, that the queue prints at by default, as the
    // spooler reports it (for a queue with a PPD, its DefaultResolution); 1200 when
    // the spooler cannot tell.
    int QueueResolution(const QString& queue);

private:
    static int KeepWaiting(http_t* http, void* connection);

    const SpoolerErrand& errand_;
    http_t* http_ = nullptr;
    bool gaveUp_ = false;
};

}  // namespace sorinda
