#include "support/TestWorkerCount.h"

#include "engine/WorkerCount.h"

#include <cstdlib>

namespace kestrova::testing {

int workerCount() { return defaultWorkerCount(std::getenv(workerCountVariable)); }

}  // namespace kestrova::testing
