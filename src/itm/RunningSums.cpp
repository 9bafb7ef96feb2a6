#include "itm/RunningSums.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kestrova::itm::RunningSums {

namespace {

// 2^power, for powers of normal doubles.
double powerOfTwo(int power) { return std::bit_cast<double>(static_cast<std::uint64_t>(power + 1023) << 52); }

}  // namespace

// While the exact sums stay between two powers of two, low ≤ s < 2 low, the
// doubles there are the multiples of one ulp and the running value is one of
// them, so each addition rounds to the value plus `step` rounded to a whole
// number of ulps, the same number every time (unless `step` lies half-way
// between two, where ties to even alternate: those additions are made one by
// one). The additions inside the binade are then one exact multiplication and
// one exact addition; the one that crosses to the next binade is made as the
// loop makes it.
double afterSteps(double value, double step, std::size_t steps) {
    const double magnitude = std::abs(step);
    const double perMagnitude = 1.0 / magnitude;  // for estimates only
    while (steps > 0) {
        const auto biased = static_cast<int>(std::bit_cast<std::uint64_t>(value) >> 52);  // sign included
        const int exponent = biased - 1023;
        const bool inRange = value > 0.0 && biased > 53 && biased < 2046;
        const double low = inRange ? powerOfTwo(exponent) : 0.0;
        if (!inRange || !(magnitude < low)) {
            value += step;
            --steps;
            continue;
        }
        const double ulp = powerOfTwo(exponent - 52);
        const double inUlps = step * powerOfTwo(52 - exponent);  // exact: a power of two
        auto whole = static_cast<std::int64_t>(inUlps);             // |inUlps| < 2^52
        const double fraction = inUlps - static_cast<double>(whole);  // exact
        if (std::abs(fraction) == 0.5) {
            value += step;
            --steps;
            continue;
        }
        whole += (fraction > 0.5) - (fraction < -0.5);
        const double rounded = static_cast<double>(whole) * ulp;  // exact

        // Whether addition j (from 0) still lands inside the binade: the
        // differences with the binade's ends are exact.
        const double roomAbove = 2.0 * low - value;
        const double roomBelow = value - low;
        const auto fits = [&](std::size_t j) {
            const double moved = static_cast<double>(j) * rounded;
            return step > 0.0 ? roomAbove - moved > step : roomBelow + moved >= -step;
        };
        std::size_t inside = 0;
        if (rounded == 0.0) {
            inside = fits(0) ? steps : 0;
        } else {
            // Off by under one addition when a step spans many ulps; otherwise divided out.
            const double room = (step > 0.0 ? roomAbove : roomBelow) - magnitude;
            const double estimate = std::abs(inUlps) > 0x1p26 ? room * perMagnitude : room / std::abs(rounded);
            inside = estimate >= static_cast<double>(steps) ? steps
                                                             : static_cast<std::size_t>(std::max(estimate, 0.0));
            while (inside > 0 && !fits(inside - 1)) --inside;
            while (inside < steps && fits(inside)) ++inside;
        }
        value += static_cast<double>(inside) * rounded;  // exact: it stays in the binade
        steps -= inside;
        if (steps > 0) {
            value += step;
            --steps;
        }
    }
    return value;
}

}  // namespace kestrova::itm::RunningSums
