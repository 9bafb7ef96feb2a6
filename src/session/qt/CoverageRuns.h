#pragma once

#include "engine/WorkerPool.h"
#include "session/qt/OwnerThreadQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>

namespace kestrova {

// The coverage runs of every station session of one application: a bounded set
// of run threads, each run with its own stop source, and the hand-over of their
// reports to the interface thread. The application makes one, passes it to its
// sessions, and before quitting calls stopAll() with a bound so that no run is
// still downloading when the network library is torn down.
//
// Threads: made, waited on and destroyed on the interface thread; start() there;
// post() from any thread (runs use it to report). The lock is never held while a
// run or a report runs.
class CoverageRuns {
public:
    explicit CoverageRuns(int concurrentRuns = 2);
    CoverageRuns(const CoverageRuns&) = delete;
    CoverageRuns& operator=(const CoverageRuns&) = delete;
    // Stops every run and waits for the running ones (a stopped run ends within the
    // elevation request it has in hand); queued runs and undelivered reports are
    // dropped.
    ~CoverageRuns();

    // Queues `work` for the next free run thread and returns the source that stops
    // it. `work` must not throw.
    std::stop_source start(std::function<void(std::stop_token)> work);

    // Runs `report` later on the interface thread, in posting order.
    void post(std::function<void()> report);

    // Asks every run to stop, then waits as waitUntilIdle does.
    bool stopAll(std::chrono::milliseconds bound);
    // Waits until no run is queued or running, at most `bound`; true when none is.
    bool waitUntilIdle(std::chrono::milliseconds bound);

private:
    OwnerThreadQueue reports_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::map<std::uint64_t, std::stop_source> active_;
    std::uint64_t nextRun_ = 0;
    WorkerPool threads_;  // last: joined first, while everything above still exists
};

}  // namespace kestrova
