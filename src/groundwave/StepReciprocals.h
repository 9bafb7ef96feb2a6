#pragma once

#include <cstddef>
#include <vector>

namespace kestrova::groundwave {

// 1/(j Δ) and 1/√(j Δ) for j = 1 ... N steps of Δ km: what the terrain
// path's sums divide by at every point, worked out once per profile so that
// each prefix multiplies instead. Index 0 holds 0. Immutable once built: safe
// to share between threads.
class StepReciprocals {
public:
    StepReciprocals() = default;
    StepReciprocals(std::size_t steps, double intervalKm);

    std::size_t steps() const { return reciprocal_.empty() ? 0 : reciprocal_.size() - 1; }
    double intervalKm() const { return intervalKm_; }
    double over(std::size_t j) const { return reciprocal_[j]; }          // 1/(jΔ), 1/km
    double overRoot(std::size_t j) const { return reciprocalRoot_[j]; }  // 1/√(jΔ), 1/√km

private:
    double intervalKm_ = 0.0;
    std::vector<double> reciprocal_;
    std::vector<double> reciprocalRoot_;
};

}  // namespace kestrova::groundwave
