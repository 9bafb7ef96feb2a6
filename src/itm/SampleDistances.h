#pragma once

#include <cstddef>
#include <vector>

namespace kestrova::itm {

// How far a ray's samples lie from an antenna, k intervals away (k = 1, 2,
// ...), in the two forms the horizon search takes them: the interval added up
// k times, rounding as a loop rounds, and the reciprocal of k intervals. The
// same for every prefix of a ray. Plain value: safe to share between threads.
struct SampleDistances {
    double intervalMeters = 0.0;
    std::vector<double> runningSumsMeters;     // [k - 1]: the interval added k times
    std::vector<double> reciprocalsPerMeter;  // [k - 1]: 1 / (k × interval)
};

// For k = 1 ... count. Pure: safe from any thread.
SampleDistances sampleDistances(std::size_t count, double intervalMeters);

}  // namespace kestrova::itm
