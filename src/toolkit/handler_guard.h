#pragma once

#include <exception>
#include <vector>

#include "toolkit/error_display.h"

namespace sorinda {

// Runs a window's event handlers.
//
// Rule: an exception ends the handler that raised it and goes to the error display;
// the program goes on. A handler that another handler set off synchronously (a
// scrollbar moved by a drag, a box left by the Enter chain) is nested: its error is
// relayed to the outer handler, which ends at its next RethrowRelayed(). A handler
// run by the event loop of a modal window that a handler opened is not nested.
class HandlerGuard {
public:
    HandlerGuard();

    template <class Handler>
    void Run(Handler&& handler)
    {
        const int level = LoopLevel();
        if (!frames_.empty() && frames_.back().loopLevel == level) {
            try {
                handler();
            } catch (...) {
                if (!frames_.back().relayed) frames_.back().relayed = std::current_exception();
            }
            return;
        }
        if (std::exception_ptr error = RunFrame(level, handler))
            ErrorDisplay::Instance().Report(error);
    }

    // For code that runs outside any event delivery (start-up): the box opens at once.
    template <class Handler>
    void RunOutsideEvents(Handler&& handler)
    {
        if (std::exception_ptr error = RunFrame(LoopLevel(), handler)) ErrorDisplay::ShowNow(error);
    }

    // Ends the running handler with the error that a nested one relayed, if any.
    void RethrowRelayed();

private:
    struct Frame {
        int loopLevel;
        std::exception_ptr relayed;
    };

    static int LoopLevel();

    template <class Handler>
    std::exception_ptr RunFrame(int level, Handler& handler)
    {
        frames_.push_back({level, nullptr});
        std::exception_ptr error;
        try {
            handler();
            RethrowRelayed();
        } catch (...) {
            error = std::current_exception();
        }
        frames_.pop_back();
        return error;
    }

    std::vector<Frame> frames_;
};

}  // namespace sorinda
