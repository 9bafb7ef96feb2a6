#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kestrova::itm {

// The running sums of a profile's heights from its first sample on, plain
// and weighted by the sample's index: any stretch's sum and first moment by
// two subtractions. Every prefix of a ray has the ray's sums (the same
// additions in the same order), so a ray's serve all its prefixes.
// Plain value: safe to share between threads.
struct HeightSums {
    std::vector<double> heights;  // [i]: heights 0 ... i − 1 added up
    std::vector<double> moments;  // [i]: j × height j added up for j = 0 ... i − 1
};

// Over `heights` (finite). Pure: safe from any thread.
HeightSums heightSums(std::span<const double> heights);

}  // namespace kestrova::itm
