#pragma once

#include "engine/WorkerCount.h"

#include <cstdlib>

namespace kestrova::bench {

// The threads a benchmark's calculation spreads over unless it sets its own:
// KESTROVA_WORKERS, else the processor's, as the programs have it.
inline int workerCount() { return defaultWorkerCount(std::getenv(workerCountVariable)); }

}  // namespace kestrova::bench
