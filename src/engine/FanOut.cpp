#include "engine/FanOut.h"

#include "engine/CoverageCancelled.h"
#include "engine/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

namespace kestrova {

namespace {

// How long the calling thread waits for one of its helpers to start before it
// takes items itself: the pool may be busy with other runs.
constexpr std::chrono::milliseconds helperPatience{10};

// The items of one run. Helpers reach it through a shared_ptr; `work` is used
// only while an item is held, and the caller waits until none is.
struct ItemRun {
    ItemRun(int itemCount, const FanOutWork& work) : count(itemCount), work(&work) {}

    const int count;
    const FanOutWork* const work;
    std::stop_source stop;  // the items' stop: requested on the caller's stop and on the first error

    std::mutex mutex;  // guards the fields below
    std::condition_variable changed;
    int next = 0;
    int held = 0;
    int finished = 0;
    int helpersWorking = 0;
    bool cancelled = false;  // the caller's stop has come
    bool failed = false;     // stays set once the error has been taken out
    std::exception_ptr firstError;

    bool ending() const { return cancelled || failed; }
    // No item is held and none will be taken.
    bool settled() const { return held == 0 && (next >= count || ending()); }
    bool takeable() const { return !ending() && next < count; }

    std::optional<int> take() {
        const std::lock_guard lock(mutex);
        if (ending() || next >= count) return std::nullopt;
        ++held;
        return next++;
    }

    // The first error ends the run, unless the caller's stop came first: an item
    // stopped by it may end by throwing.
    void fail(std::exception_ptr error) {
        {
            const std::lock_guard lock(mutex);
            if (ending()) return;
            failed = true;
            firstError = std::move(error);
        }
        stop.request_stop();  // outside the lock: it runs the items' own stop callbacks
        changed.notify_all();
    }

    void cancel() {
        {
            const std::lock_guard lock(mutex);
            cancelled = true;
        }
        stop.request_stop();
        changed.notify_all();
    }

    void release(std::exception_ptr error) {
        if (error) fail(std::move(error));
        {
            const std::lock_guard lock(mutex);
            --held;
            if (!error) ++finished;
        }
        changed.notify_all();
    }

    // Runs one item if there is one; false when none is left to take.
    bool runOne() {
        const std::optional<int> item = take();
        if (!item) return false;
        std::exception_ptr error;
        try {
            (*work)(*item, stop.get_token());
        } catch (...) {
            error = std::current_exception();
        }
        release(std::move(error));
        return true;
    }

    // A helper's job: every item it can take.
    void help() {
        {
            const std::lock_guard lock(mutex);
            ++helpersWorking;
        }
        changed.notify_all();
        while (runOne()) {
        }
        {
            const std::lock_guard lock(mutex);
            --helpersWorking;
        }
        changed.notify_all();
    }

    int finishedItems() {
        const std::lock_guard lock(mutex);
        return finished;
    }

    // Rethrows the run's first error, or throws CoverageCancelled when the run
    // was stopped; the error is taken out of the run so that it stays with this
    // thread whichever thread lets go of the run last.
    void throwUnlessComplete() {
        std::unique_lock lock(mutex);
        if (std::exception_ptr error = std::exchange(firstError, nullptr)) {
            lock.unlock();
            std::rethrow_exception(std::move(error));
        }
        if (cancelled || finished < count) throw CoverageCancelled{};
    }
};

// Reports a run's progress in steps of one item, or of 1/100 of the items when
// there are more than 100, each step once, the last (1.0) only by end().
class StepReporter {
public:
    StepReporter(const FanOutProgress& progress, int itemCount)
        : progress_(progress), items_(itemCount), steps_(std::clamp(itemCount, 1, 100)) {}

    // Reports every step below the last that `finished` items reach, while the
    // run is not stopping; an exception of the report becomes the run's error.
    void upTo(int finished, ItemRun& run) {
        if (!progress_) return;
        const int reach = static_cast<int>(static_cast<long long>(finished) * steps_ / std::max(items_, 1));
        for (const int last = std::min(reach, steps_ - 1); reported_ < last;) {
            if (run.stop.stop_requested()) return;
            ++reported_;
            try {
                progress_(static_cast<double>(reported_) / steps_);
            } catch (...) {
                run.fail(std::current_exception());
                return;
            }
        }
    }

    void end() {
        if (progress_) progress_(1.0);
    }

private:
    const FanOutProgress& progress_;
    const int items_;
    const int steps_;
    int reported_ = 0;
};

}  // namespace

void runFanOut(WorkerPool& pool, int workerCount, int itemCount, std::stop_token stop, const FanOutWork& work,
               const FanOutProgress& progress) {
    const auto run = std::make_shared<ItemRun>(std::max(itemCount, 0), work);
    const std::stop_callback forwardStop(stop, [&run] { run->cancel(); });

    // With progress to report, the calling thread reports and `workerCount` helpers work.
    const int workers = std::clamp(workerCount, 1, std::max(itemCount, 1));
    const bool callerReports = progress && workers > 1;
    const int wanted = callerReports ? workers : workers - 1;
    int helpers = 0;
    try {
        const int available = itemCount > 0 ? std::min(wanted, pool.reserve(wanted)) : 0;
        for (; helpers < available; ++helpers) {
            pool.submit([run] { run->help(); });
        }
    } catch (const std::bad_alloc&) {
        // Fewer helpers: the threads there are share the items.
    }

    StepReporter reporter(progress, itemCount);
    if (!callerReports || helpers == 0) {
        while (run->runOne()) reporter.upTo(run->finishedItems(), *run);
    }
    // Items may still be with helpers: report them as they end, on this thread,
    // and take items while no helper is working for a moment.
    for (int seen = -1;;) {
        bool take = false;
        int finished = 0;
        {
            std::unique_lock lock(run->mutex);
            const auto ready = [&] { return run->settled() || (progress && !run->ending() && run->finished != seen); };
            while (!ready() && !take) {
                if (run->helpersWorking > 0 || !run->takeable()) {
                    run->changed.wait(lock);
                } else if (run->changed.wait_for(lock, helperPatience) == std::cv_status::timeout) {
                    take = run->helpersWorking == 0 && run->takeable() && !ready();
                }
            }
            if (!take && run->settled()) break;
            finished = run->finished;
        }
        if (take) {
            run->runOne();
            finished = run->finishedItems();
        }
        seen = finished;
        reporter.upTo(finished, *run);
    }
    // Every item has ended: the stop and the reports are checked once more before the result.
    run->throwUnlessComplete();
    reporter.upTo(itemCount, *run);
    run->throwUnlessComplete();
    if (itemCount > 0) reporter.end();
}

}  // namespace kestrova
