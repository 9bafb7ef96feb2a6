#pragma once

#include <cstddef>
#include <span>

// The values at one rank from the top and from the bottom of a small set,
// as a selection finds them (the values themselves, so any correct method
// gives the same two numbers). Pure functions: safe from any thread.
namespace kestrova::itm::TailSelection {

// The most values `select` takes.
constexpr std::size_t maximumCount = 256;

// Plain value.
struct Tails {
    double highest = 0.0;  // the rank-th highest
    double lowest = 0.0;   // the rank-th lowest
};

// The `rank`-th highest and `rank`-th lowest of `values` (1 ≤ rank ≤ size ≤
// maximumCount, no NaN). Allocates nothing; leaves `values` as it was.
Tails select(std::span<const double> values, std::size_t rank);

// The same of the values less a straight line: of values[j] − (intercept +
// slope × j), subtracted as the selection reads them.
Tails selectAboutLine(std::span<const double> values, std::size_t rank, double intercept, double slope);

}  // namespace kestrova::itm::TailSelection
