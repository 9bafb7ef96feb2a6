#pragma once

#include <functional>
#include <stop_token>

namespace kestrova {

class WorkerPool;

// One item of a fan-out: runs on any thread; `stop` is requested when the run
// ends early (the caller's stop or another item's failure).
using FanOutWork = std::function<void(int item, const std::stop_token& stop)>;
// The fraction of the items finished, on the calling thread.
using FanOutProgress = std::function<void(double fraction)>;

// Runs `work(item, stop)` exactly once for every item in [0, itemCount) on up to
// `workerCount` threads: helpers of `pool` and, when there is no `progress` or
// only one worker, the calling thread. An empty run reports nothing.
//
// Progress: `progress` runs on the calling thread only, one call at a time and
// never after the return, as items end on any thread: the caller waits and
// reports while helpers work. Its fractions rise strictly in steps of one item's
// share, or of 1/100 when there are more than 100 items; 1.0 comes last and only
// when the run returns normally. While none of its helpers has been working for
// a moment (the pool busy with other runs) the caller takes items itself, so
// that a run always moves; meanwhile one thread more than `workerCount` may hold
// an item.
//
// Ending: the first exception of an item or of `progress` requests the items'
// stop, skips the items not yet begun and is rethrown here. A stop requested
// through `stop` does the same and the call throws CoverageCancelled, even when
// every item had already been taken or finished: the stop is checked once more
// after the last item has ended, just before 1.0 is reported (a stop that comes
// after that is too late: the run returns). An item that throws once the stop
// was requested is taken as stopped. Nothing is reported after the stop.
//
// Threads: `work` runs on several threads at once. The call returns only once no
// thread holds an item; a helper that starts later touches nothing of the
// caller's. No lock is held while `work` or `progress` runs.
void runFanOut(WorkerPool& pool, int workerCount, int itemCount, std::stop_token stop, const FanOutWork& work,
               const FanOutProgress& progress = {});

}  // namespace kestrova
