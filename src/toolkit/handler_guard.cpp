#include "toolkit/handler_guard.h"

#include <QThread>
#include <utility>

namespace sorinda {

// The display watches presses from the start, so it knows which control a button
// holds when the first error comes.
HandlerGuard::HandlerGuard() { ErrorDisplay::Instance(); }

void HandlerGuard::RethrowRelayed()
{
    if (!frames_.empty() && frames_.back().relayed)
        std::rethrow_exception(std::exchange(frames_.back().relayed, nullptr));
}

int HandlerGuard::LoopLevel() { return QThread::currentThread()->loopLevel(); }

}  // namespace sorinda
