#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace sorinda {

// A piece of work that talks to the print spooler on a thread of its own, so that a
// server that stalls never holds the window. The window's thread starts it, waits
// for it and may stop waiting (abandon it). The two share only this object and what
// the work holds by shared_ptr, so an abandoned errand finishes, or stays stuck,
// without anything it uses being freed under it. The work never touches a widget.
class SpoolerErrand {
public:
    using Clock = std::chrono::steady_clock;

    // Starts work(errand) on a new thread, which first takes the spooler's password
    // questions over (PrepareSpoolerThread). What the work throws is kept for RethrowError.
    static std::shared_ptr<SpoolerErrand> Start(Clock::time_point deadline,
                                                std::function<void(const SpoolerErrand&)> work);

    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    void Abandon() { abandoned_.store(true, std::memory_order_relaxed); }
    // Whether the work should give up what it waits for: nobody waits for it any
    // more, or its deadline has passed.
    bool GivingUp() const;
    Clock::time_point Deadline() const { return deadline_; }
    // Once Finished: throws what the work threw, if anything.
    void RethrowError() const;

    // Whether the thread of any errand still runs, abandoned ones included.
    static bool AnyRunning();

    explicit SpoolerErrand(Clock::time_point deadline) : deadline_(deadline) {}

private:
    const Clock::time_point deadline_;
    std::atomic<bool> abandoned_{false};
    std::atomic<bool> finished_{false};
    std::exception_ptr error_;
};

}  // namespace sorinda
