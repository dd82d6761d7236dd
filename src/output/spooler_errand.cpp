#include "output/spooler_errand.h"

#include <thread>
#include <utility>

#include "output/spooler.h"

namespace sorinda {

namespace {

// Never destroyed, so a thread that ends while the program ends can still count itself out.
std::atomic<int> runningThreads{0};

}  // namespace

std::shared_ptr<SpoolerErrand> SpoolerErrand::Start(Clock::time_point deadline,
                                                    std::function<void(const SpoolerErrand&)> work)
{
    auto errand = std::make_shared<SpoolerErrand>(deadline);
    runningThreads.fetch_add(1);
    // Detached: a thread stuck in the spooler's library cannot be stopped, and the
    // program must not wait for it.
    std::thread([errand, work = std::move(work)]() mutable {
        PrepareSpoolerThread();
        try {
            work(*errand);
        } catch (...) {
            errand->error_ = std::current_exception();
        }
        errand->finished_.store(true, std::memory_order_release);
        work = nullptr;
        errand.reset();
        runningThreads.fetch_sub(1);
    }).detach();
    return errand;
}

bool SpoolerErrand::GivingUp() const
{
    return abandoned_.load(std::memory_order_relaxed) || Clock::now() >= deadline_;
}

void SpoolerErrand::RethrowError() const
{
    if (error_) std::rethrow_exception(error_);
}

bool SpoolerErrand::AnyRunning() { return runningThreads.load() > 0; }

}  // namespace sorinda
