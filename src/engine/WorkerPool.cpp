#include "engine/WorkerPool.h"

#include <system_error>

namespace kestrova {

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

int WorkerPool::reserve(int threadCount) noexcept {
    std::lock_guard lock(mutex_);
    try {
        if (threadCount > static_cast<int>(threads_.size())) threads_.reserve(static_cast<std::size_t>(threadCount));
        while (static_cast<int>(threads_.size()) < threadCount) {
            std::thread thread(&WorkerPool::serve, this);
            threads_.push_back(std::move(thread));  // cannot throw: capacity is reserved
        }
    } catch (const std::exception&) {
        // std::system_error or std::bad_alloc: keep the threads there are.
    }
    return static_cast<int>(threads_.size());
}

void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::serve() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return closing_ || !jobs_.empty(); });
            if (closing_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace kestrova
