#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <time.h>

namespace kestrova::bench {

// The middle value (the mean of the two middle ones for an even count); NaN
// for none.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0) return std::nan("");
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Processor time of this process's threads so far, in seconds: what a busy
// machine disturbs less than the wall clock.
inline double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

}  // namespace kestrova::bench
