#pragma once

#include "engine/WorkerPool.h"
#include "session/qt/OwnerThreadQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>

namespace kestrova {

// Everything the windows of one application run off the interface thread
// (coverage runs, contact checks, relief pictures): a long-lived, bounded pool of
// threads, each job with its own stop source, and the hand-over of what the jobs
// report to the interface thread; and the long-lived pool the jobs' calculations
// fan out on (runFanOut), with the number of threads each may use. The application makes one and passes it to its
// windows; owners run their jobs through a JobSlot. Before quitting it calls
// stopAll() with a bound, so that no job is still downloading when the network
// library is torn down.
//
// Threads: made, waited on and destroyed on the interface thread; start() there;
// post() from any thread (jobs use it to report); fanOutWorkers() and fanOutPool()
// from any thread. The lock is never held while a job or a report runs.
class BackgroundJobs {
public:
    // Enough for two windows' coverage runs waiting on downloads while a third
    // window's check or picture still gets a thread.
    static constexpr int defaultThreadCount = 4;

    // `fanOutWorkers`: the threads one calculation spreads over (the program's
    // defaultWorkerCount).
    explicit BackgroundJobs(int fanOutWorkers, int threadCount = defaultThreadCount);
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;
    // Stops every job and waits for the running ones (a stopped job ends within
    // milliseconds, downloads included); queued jobs and undelivered reports are
    // dropped.
    ~BackgroundJobs();

    // Queues `work` for the next free thread and returns the source that stops
    // it. `work` must not throw. Throws std::bad_alloc when it cannot queue.
    std::stop_source start(std::function<void(std::stop_token)> work);

    // Runs `report` later on the interface thread, in posting order.
    void post(std::function<void()> report);

    // Asks every job to stop, then waits as waitUntilIdle does.
    bool stopAll(std::chrono::milliseconds bound);
    // Waits until no job is queued or running, at most `bound`; true when none is.
    bool waitUntilIdle(std::chrono::milliseconds bound);

    int fanOutWorkers() const { return fanOutWorkers_; }
    // Shared by every calculation the jobs run; grows to fanOutWorkers threads.
    const std::shared_ptr<WorkerPool>& fanOutPool() const { return fanOutPool_; }

private:
    OwnerThreadQueue reports_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::map<std::uint64_t, std::stop_source> active_;
    std::uint64_t nextJob_ = 0;
    const int fanOutWorkers_;
    const std::shared_ptr<WorkerPool> fanOutPool_;  // let go of once the jobs' threads are joined
    WorkerPool threads_;  // last: joined first, while everything above still exists
};

}  // namespace kestrova
