#include "engine/WorkerCount.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <thread>

namespace kestrova {

int defaultWorkerCount(const char* setting) {
    if (setting != nullptr) {
        const char* const end = setting + std::strlen(setting);
        long long count = 0;
        // Digits only: no sign, no spaces, nothing after them.
        const bool digits = setting != end && std::all_of(setting, end, [](char c) { return c >= '0' && c <= '9'; });
        const auto [stop, error] = std::from_chars(setting, end, count);
        if (digits && stop == end && error == std::errc{} && count > 0) {
            return static_cast<int>(std::min<long long>(count, maxWorkerCount));
        }
        // Too many digits for a long long is still a positive integer: the most there may be.
        if (digits && error == std::errc::result_out_of_range) return maxWorkerCount;
    }
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(maxWorkerCount)));
}

}  // namespace kestrova
