#pragma once

#include <functional>
#include <stop_token>

namespace kestrova {

// Calls `work(firstRow, endRow)` for consecutive bands of rows that together cover
// [0, rows), on up to `threadCount` threads: the calling thread and the helpers of
// a pool that lives for the call. Returns when every band has run or been skipped:
// bands not yet begun are skipped once `stop` is requested or a band has thrown;
// the first exception thrown is then rethrown here.
// Threads: `work` runs on several threads at once, each band exactly once.
void forEachRowBand(int rows, int threadCount, std::stop_token stop, const std::function<void(int, int)>& work);

}  // namespace kestrova
