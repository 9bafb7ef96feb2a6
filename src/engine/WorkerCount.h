#pragma once

namespace kestrova {

// The environment variable a program reads, at its start, for the number of
// threads its runs spread over.
inline constexpr const char* workerCountVariable = "KESTROVA_WORKERS";

// The most threads one run spreads over, whatever it is asked for.
inline constexpr int maxWorkerCount = 256;

// The number of threads a run spreads over unless told otherwise: `setting` (the
// text of workerCountVariable, or null when it is not set) when it is a positive
// decimal integer, at most maxWorkerCount; otherwise the processor's hardware
// threads (at least 1). A pure function of its argument and the machine: safe
// from any thread.
int defaultWorkerCount(const char* setting);

}  // namespace kestrova
