#include "session/CoverageArea.h"

#include "geodesy/GeoMath.h"

#include <cmath>
#include <string>

namespace kestrova::CoverageArea {

namespace {

double reachMeters(const BearingSample& sample, std::string_view bandId) {
    const auto found = sample.bandBoundaries.find(std::string(bandId));
    if (found == sample.bandBoundaries.end() || !std::isfinite(found->second) || found->second < 0.0) return 0.0;
    return found->second;
}

}  // namespace

double wedgeSquareKm(double stepRadians, double fromMeters, double toMeters) {
    // A sector of angle dφ reaching r covers R²(1 − cos(r/R)) dφ. With r linear
    // over the step, the mean of cos(r/R) is (sin b − sin a) / (b − a), written as
    // cos(mid)·sinc(half) so that equal reaches lose no precision.
    constexpr double radius = GeoMath::earthRadiusMeters;
    const double middle = (fromMeters + toMeters) / (2.0 * radius);
    const double half = (toMeters - fromMeters) / (2.0 * radius);
    // 1 − cos(m)·sinc(h) = (1 − cos m) + cos(m)(1 − sinc h), each term computed
    // without cancellation (a series for 1 − sinc h when h is small).
    const double oneLessCos = 2.0 * std::pow(std::sin(middle / 2.0), 2);
    const double h2 = half * half;
    const double oneLessSinc =
        std::abs(half) < 1e-3 ? h2 / 6.0 - h2 * h2 / 120.0 + h2 * h2 * h2 / 5040.0 : 1.0 - std::sin(half) / half;
    const double meanOneLessCos = oneLessCos + std::cos(middle) * oneLessSinc;
    return std::abs(stepRadians) * radius * radius * meanOneLessCos / 1e6;
}

double bandSquareKm(const CoverageResult& result, std::string_view bandId) {
    const auto& samples = result.bearingSamples;
    if (samples.size() < 2) return 0.0;
    double total = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const BearingSample& next = samples[(i + 1) % samples.size()];
        double step = next.bearingDegrees - samples[i].bearingDegrees;
        step = std::remainder(step, 360.0);  // the short way: 355 -> 0 is +5
        total += wedgeSquareKm(GeoMath::degreesToRadians(step), reachMeters(samples[i], bandId),
                               reachMeters(next, bandId));
    }
    return total;
}

}  // namespace kestrova::CoverageArea
