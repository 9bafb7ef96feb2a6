#include "session/qt/BackgroundJobs.h"

#include <algorithm>

namespace kestrova {

BackgroundJobs::BackgroundJobs(int fanOutWorkers, int threadCount)
    : fanOutWorkers_(std::max(fanOutWorkers, 1)), fanOutPool_(std::make_shared<WorkerPool>()) {
    threads_.reserve(std::max(threadCount, 1));
}

BackgroundJobs::~BackgroundJobs() {
    std::lock_guard lock(mutex_);
    for (auto& [id, stop] : active_) stop.request_stop();
}

std::stop_source BackgroundJobs::start(std::function<void(std::stop_token)> work) {
    std::stop_source stop;
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextJob_++;
        active_.emplace(id, stop);
    }
    auto finished = [this, id] {
        {
            std::lock_guard lock(mutex_);
            active_.erase(id);
        }
        idle_.notify_all();
    };
    try {
        threads_.submit([finished, work = std::move(work), token = stop.get_token()] {
            work(token);
            finished();
        });
    } catch (...) {
        finished();
        throw;
    }
    return stop;
}

void BackgroundJobs::post(std::function<void()> report) { reports_.post(std::move(report)); }

bool BackgroundJobs::stopAll(std::chrono::milliseconds bound) {
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, stop] : active_) stop.request_stop();
    }
    return waitUntilIdle(bound);
}

bool BackgroundJobs::waitUntilIdle(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, bound, [this] { return active_.empty(); });
}

}  // namespace kestrova
