#include "ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace kestrova {

void ProgressBar::show(double fraction) {
    constexpr int width = 40;
    const double clamped = std::clamp(std::isnan(fraction) ? 0.0 : fraction, 0.0, 1.0);
    const int filled = static_cast<int>(clamped * width);
    out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(width - filled), ' ') << "] "
         << static_cast<int>(std::lround(clamped * 100.0)) << "%" << std::flush;
    drawn_ = true;
}

void ProgressBar::finish() {
    if (drawn_) out_ << "\n" << std::flush;
    drawn_ = false;
}

}  // namespace kestrova
