#include "groundwave/StepReciprocals.h"

#include <cmath>

namespace kestrova::groundwave {

StepReciprocals::StepReciprocals(std::size_t steps, double intervalKm)
    : intervalKm_(intervalKm), reciprocal_(steps + 1, 0.0), reciprocalRoot_(steps + 1, 0.0) {
    for (std::size_t j = 1; j <= steps; ++j) {
        const double distance = static_cast<double>(j) * intervalKm;
        reciprocal_[j] = 1.0 / distance;
        reciprocalRoot_[j] = 1.0 / std::sqrt(distance);
    }
}

}  // namespace kestrova::groundwave
