#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrova {

// A set of threads that run queued jobs, oldest first, and are joined on
// destruction; it only grows, on demand, so thread start-up is paid once.
//
// Threads: thread-safe (a monitor whose lock is never held while a job runs).
// Jobs must not throw. The destructor drops jobs not yet started, waits for the
// running ones and joins every thread; it must not run on one of the pool's threads.
class WorkerPool {
public:
    WorkerPool() = default;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    // Grows the pool to `threadCount` threads if it has fewer; gives the number it
    // has afterwards, which is smaller when the system refuses more threads.
    int reserve(int threadCount) noexcept;

    // Queues a job for the next free thread. Throws std::bad_alloc when it can't.
    void submit(std::function<void()> job);

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kestrova
