#include "ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrova::ProgressBar {

std::string line(double fraction, int width) {
    const double clamped = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const int cells = std::max(width, 1);
    const auto filled = static_cast<std::size_t>(std::floor(clamped * cells));
    const int percent = static_cast<int>(std::floor(clamped * 100.0));
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    return "\r[" + std::string(filled, '#') + std::string(static_cast<std::size_t>(cells) - filled, ' ') + "] " +
           number;
}

}  // namespace kestrova::ProgressBar
