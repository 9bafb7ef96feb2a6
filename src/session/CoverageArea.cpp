#include "session/CoverageArea.h"

#include "geodesy/GeoMath.h"
#include "session/BandReach.h"

#include <cmath>
#include <string>

namespace kestrova::CoverageArea {

namespace {

// As the wedges read it, and no reach at all where it is infinite or negative.
double reachMeters(const BearingSample& sample, const std::string& bandId) {
    const double meters = BandReach::boundaryMeters(sample, bandId);
    return std::isfinite(meters) && meters > 0.0 ? meters : 0.0;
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
    const std::string band(bandId);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const BearingSample& next = samples[(i + 1) % samples.size()];
        const double step = BandReach::shortStepDegrees(samples[i].bearingDegrees, next.bearingDegrees);
        total += wedgeSquareKm(GeoMath::degreesToRadians(step), reachMeters(samples[i], band), reachMeters(next, band));
    }
    return total;
}

}  // namespace kestrova::CoverageArea
