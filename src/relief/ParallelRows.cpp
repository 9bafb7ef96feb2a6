#include "relief/ParallelRows.h"

#include "engine/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <latch>
#include <mutex>

namespace kestrova {

namespace {

constexpr int rowsPerBand = 8;

// The bands still to run and the first failure, shared by the threads of one call.
class BandQueue {
public:
    BandQueue(int rows, std::stop_token stop) : rows_(rows), stop_(std::move(stop)) {}

    void drain(const std::function<void(int, int)>& work) noexcept {
        while (!failed_.load(std::memory_order_relaxed) && !stop_.stop_requested()) {
            const int first = next_.fetch_add(rowsPerBand, std::memory_order_relaxed);
            if (first >= rows_) return;
            try {
                work(first, std::min(first + rowsPerBand, rows_));
            } catch (...) {
                const std::lock_guard lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
                failed_.store(true, std::memory_order_relaxed);
            }
        }
    }

    void rethrowFailure() {
        const std::lock_guard lock(mutex_);
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    const int rows_;
    const std::stop_token stop_;
    std::atomic<int> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::exception_ptr failure_;
};

}  // namespace

void forEachRowBand(int rows, int threadCount, std::stop_token stop, const std::function<void(int, int)>& work) {
    if (rows <= 0) return;
    BandQueue queue(rows, std::move(stop));
    const int bands = (rows + rowsPerBand - 1) / rowsPerBand;
    const int wanted = std::clamp(std::min(threadCount, bands), 1, 64) - 1;
    WorkerPool pool;
    const int helpers = wanted > 0 ? pool.reserve(wanted) : 0;
    std::latch helpersDone(helpers);
    int submitted = 0;
    try {
        for (; submitted < helpers; ++submitted) {
            pool.submit([&] {
                queue.drain(work);
                helpersDone.count_down();
            });
        }
    } catch (const std::bad_alloc&) {
        helpersDone.count_down(helpers - submitted);  // the calling thread does their share
    }
    queue.drain(work);
    helpersDone.wait();
    queue.rethrowFailure();
}

}  // namespace kestrova
