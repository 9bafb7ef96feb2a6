#include "itm/TailSelection.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace kestrova::itm::TailSelection {

namespace {

using Buffer = std::array<double, maximumCount>;

// Orders a pair high first, by min and max rather than by a branch.
void orderPair(double& high, double& low) {
    const double larger = std::max(high, low);
    low = std::min(high, low);
    high = larger;
}

double medianOfThree(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// A pivot for finding the value `rank` places from the top (0: the highest):
// one of the values, taken a little past the rank's place toward the nearer
// end of the set, so that the rank falls into the smaller part. Five values
// spread over the set stand in for it; the j-th highest of them lies near
// the (j + 1)/6 point.
double pivotFor(std::span<const double> values, std::size_t rank) {
    const std::size_t n = values.size();
    if (n < 10) return medianOfThree(values[0], values[n / 2], values[n - 1]);
    std::array<double, 5> sample{values[n / 10], values[3 * n / 10], values[n / 2], values[7 * n / 10],
                                 values[9 * n / 10]};
    // A sorting network: nine exchanges put five values in order.
    orderPair(sample[0], sample[1]);
    orderPair(sample[3], sample[4]);
    orderPair(sample[2], sample[4]);
    orderPair(sample[2], sample[3]);
    orderPair(sample[1], sample[4]);
    orderPair(sample[0], sample[3]);
    orderPair(sample[0], sample[2]);
    orderPair(sample[1], sample[3]);
    orderPair(sample[1], sample[2]);
    const double place = 6.0 * (static_cast<double>(rank) + 0.5) / static_cast<double>(n);
    const double pick = place < 3.0 ? place : place - 2.0;
    return sample[static_cast<std::size_t>(std::clamp(pick, 0.0, 4.0))];
}

// Copies the values above `high` to the front of `to` and those below `low`
// to its back (`to` holds as many as `values`); returns where the first part
// ends and where the second begins. Both stores happen for every value and
// the comparisons only move the ends: the order of the data costs no
// mispredicted branches.
std::pair<double*, double*> splitTails(std::span<const double> values, double high, double low, double* to) {
    double* above = to;
    double* below = to + values.size();
    for (const double value : values) {
        *above = value;
        above += value > high;
        below[-1] = value;
        below -= value < low;
    }
    return {above, below};
}

// The value `rank` places from the top of `values` (0: the highest), by
// repeated splits around a pivot into `scratch` and `spare` in turn.
double rankedFromTop(std::span<const double> values, std::size_t rank, double* scratch, double* spare) {
    for (;;) {
        if (values.size() == 1) return values[0];
        const double pivot = pivotFor(values, rank);
        const auto [aboveEnd, belowBegin] = splitTails(values, pivot, pivot, scratch);
        const auto above = static_cast<std::size_t>(aboveEnd - scratch);
        const auto below = static_cast<std::size_t>(scratch + values.size() - belowBegin);
        // At least the pivot itself is equal to the pivot: every round shrinks the set.
        const std::size_t equal = values.size() - above - below;
        if (rank < above) {
            values = {scratch, above};
        } else if (rank < above + equal) {
            return pivot;
        } else {
            rank -= above + equal;
            values = {belowBegin, below};
        }
        std::swap(scratch, spare);
    }
}

// The two tails by one pass that keeps the values beyond the third highest
// and third lowest of seventeen spread over the set (near its 17 % and 83 %
// points), then a selection in each part; when the sample misled (a part
// holds fewer than `rank` values), in the whole set, which `whole()` gives.
// `read(j)` is the j-th value.
template <typename Read, typename Whole>
Tails selectTails(std::size_t n, std::size_t rank, const Read& read, const Whole& whole) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    std::array<double, 3> high{-infinity, -infinity, -infinity};
    std::array<double, 3> low{infinity, infinity, infinity};
    for (std::size_t i = 0; i < 17; ++i) {
        const double value = read((2 * i + 1) * n / 34);
        high[2] = std::max(high[2], std::min(high[1], value));
        high[1] = std::max(high[1], std::min(high[0], value));
        high[0] = std::max(high[0], value);
        low[2] = std::min(low[2], std::max(low[1], value));
        low[1] = std::min(low[1], std::max(low[0], value));
        low[0] = std::min(low[0], value);
    }
    Buffer tails;
    Buffer scratch;
    Buffer spare;
    double* above = tails.data();
    double* below = tails.data() + n;
    for (std::size_t j = 0; j < n; ++j) {
        const double value = read(j);
        *above = value;
        above += value > high[2];
        below[-1] = value;
        below -= value < low[2];
    }
    const auto aboveCount = static_cast<std::size_t>(above - tails.data());
    const auto belowCount = static_cast<std::size_t>(tails.data() + n - below);

    Tails result;
    result.highest = rank <= aboveCount
                         ? rankedFromTop({tails.data(), aboveCount}, rank - 1, scratch.data(), spare.data())
                         : rankedFromTop(whole(), rank - 1, scratch.data(), spare.data());
    result.lowest = rank <= belowCount
                        ? rankedFromTop({below, belowCount}, belowCount - rank, scratch.data(), spare.data())
                        : rankedFromTop(whole(), n - rank, scratch.data(), spare.data());
    return result;
}

}  // namespace

Tails select(std::span<const double> values, std::size_t rank) {
    return selectTails(
        values.size(), rank, [&](std::size_t j) { return values[j]; }, [&] { return values; });
}

Tails selectAboutLine(std::span<const double> values, std::size_t rank, double intercept, double slope) {
    const auto read = [&](std::size_t j) { return values[j] - (intercept + slope * static_cast<double>(j)); };
    Buffer about;
    bool made = false;
    const auto whole = [&] {
        if (!made) {
            for (std::size_t j = 0; j < values.size(); ++j) about[j] = read(j);
            made = true;
        }
        return std::span<const double>(about.data(), values.size());
    };
    return selectTails(values.size(), rank, read, whole);
}

}  // namespace kestrova::itm::TailSelection
