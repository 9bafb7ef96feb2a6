#pragma once

namespace kestrova::testing {

// The worker counts every fan-out's stop and progress cases run with, and how
// many times each case runs: they are quick, and a race shows in some runs only.
inline constexpr int fanOutWorkerCounts[] = {1, 2, 16};
inline constexpr int fanOutRepeats = 50;

}  // namespace kestrova::testing
