#include "itm/ReferenceAttenuation.h"

#include "itm/DiffractionRegime.h"
#include "itm/TroposcatterRegime.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kestrova::itm::ReferenceAttenuation {

namespace {

// The natural length of diffraction around the effective earth,
// (k γ_e²)^(-1/3).
double diffractionLengthMeters(const PathParameters& path) {
    return 1.0 / std::cbrt(path.waveNumberPerMeter * path.curvaturePerMeter * path.curvaturePerMeter);
}

double positivePart(double value) { return value > 0.0 ? value : 0.0; }

// The two bounds the troposcatter line's start never falls below, whatever
// the regime's own estimates say: the smooth-earth horizon, and a stretch
// past the horizons that grows with the diffraction length.
double earliestTroposcatterMeters(const PathParameters& path) {
    return std::max(path.smoothEarthLineOfSightMeters,
                    path.lineOfSightMeters +
                        0.3 * diffractionLengthMeters(path) * std::log(47.7 * path.waveNumberPerMeter));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Region region) {
    switch (region) {
    case Region::lineOfSight: return out << "line-of-sight region";
    case Region::diffraction: return out << "diffraction region";
    case Region::troposcatter: return out << "troposcatter region";
    }
    return out << "unknown region";
}

double LineOfSightCurve::at(double distanceMeters) const {
    return interceptDb + linearDbPerMeter * distanceMeters + logarithmicDb * std::log(distanceMeters);
}

DiffractionLine fitDiffractionLine(const PathParameters& path) {
    const auto setup = DiffractionRegime::prepare(path);
    const double length = diffractionLengthMeters(path);
    const double near = std::max(path.smoothEarthLineOfSightMeters, 1.3787 * length + path.lineOfSightMeters);
    const double far = near + 2.7574 * length;
    const double nearDb = DiffractionRegime::attenuationDb(path, setup, near);
    const double farDb = DiffractionRegime::attenuationDb(path, setup, far);
    const double slope = (farDb - nearDb) / (far - near);
    return {slope, nearDb - slope * near};
}

LineOfSightCurve fitLineOfSightCurve(const PathParameters& path, const DiffractionLine& diffraction) {
    // Three distances: d0 near the last two-ray peak, d1 further in, and d2
    // at the smooth-earth horizon, where the curve meets the diffraction line.
    const double d2 = path.smoothEarthLineOfSightMeters;
    const double a2 = diffraction.at(d2);
    double d0 = 1.908 * path.waveNumberPerMeter * path.effectiveHeightsMeters[0] * path.effectiveHeightsMeters[1];
    double d1 = 0.0;
    if (diffraction.interceptDb >= 0.0) {
        d0 = std::min(d0, 0.5 * path.lineOfSightMeters);
        d1 = d0 + 0.25 * (path.lineOfSightMeters - d0);
    } else {
        d1 = std::max(-diffraction.interceptDb / diffraction.slopeDbPerMeter, 0.25 * path.lineOfSightMeters);
    }
    const double a1 = LineOfSightRegime::attenuationDb(path, diffraction, d1);

    LineOfSightCurve curve;
    bool throughAllThree = false;
    if (d0 < d1) {
        const double a0 = LineOfSightRegime::attenuationDb(path, diffraction, d0);
        const double logSpan = std::log(d2 / d0);
        curve.logarithmicDb =
            std::max(0.0, ((d2 - d0) * (a1 - a0) - (d1 - d0) * (a2 - a0)) /
                              ((d2 - d0) * std::log(d1 / d0) - (d1 - d0) * logSpan));
        throughAllThree = diffraction.interceptDb >= 0.0 || curve.logarithmicDb > 0.0;
        if (throughAllThree) {
            curve.linearDbPerMeter = (a2 - a0 - curve.logarithmicDb * logSpan) / (d2 - d0);
            if (curve.linearDbPerMeter < 0.0) {
                curve.linearDbPerMeter = 0.0;
                curve.logarithmicDb = positivePart(a2 - a0) / logSpan;
                if (curve.logarithmicDb == 0.0) curve.linearDbPerMeter = diffraction.slopeDbPerMeter;
            }
        }
    }
    if (!throughAllThree) {
        // A straight line from d1 to d2, never falling with distance.
        curve.logarithmicDb = 0.0;
        curve.linearDbPerMeter = positivePart(a2 - a1) / (d2 - d1);
        if (curve.linearDbPerMeter == 0.0) curve.linearDbPerMeter = diffraction.slopeDbPerMeter;
    }
    curve.interceptDb = a2 - curve.linearDbPerMeter * d2 - curve.logarithmicDb * std::log(d2);
    return curve;
}

TroposcatterLine fitTroposcatterLine(const PathParameters& path, const DiffractionLine& diffraction) {
    const double d5 = path.lineOfSightMeters + 200e3;
    const double d6 = d5 + 200e3;
    const auto far = TroposcatterRegime::estimate(path, d6, std::nullopt);
    const auto near = TroposcatterRegime::estimate(path, d5, far.frequencyGainDb);
    if (!(near.attenuationDb < 1000.0)) {
        // No troposcatter: the diffraction line runs on for ever.
        return {diffraction.slopeDbPerMeter, diffraction.interceptDb, 10e6};
    }
    TroposcatterLine line;
    line.slopeDbPerMeter = (far.attenuationDb - near.attenuationDb) / 200e3;
    // The crossing first: a NaN diffraction line (see `at`) gives a NaN start,
    // which no distance passes.
    line.startMeters = std::max((near.attenuationDb - diffraction.interceptDb - line.slopeDbPerMeter * d5) /
                                    (diffraction.slopeDbPerMeter - line.slopeDbPerMeter),
                                earliestTroposcatterMeters(path));
    line.interceptDb = (diffraction.slopeDbPerMeter - line.slopeDbPerMeter) * line.startMeters + diffraction.interceptDb;
    return line;
}

Attenuation at(const PathParameters& path, double distanceMeters) {
    const auto diffraction = fitDiffractionLine(path);
    Attenuation result;
    if (distanceMeters < path.smoothEarthLineOfSightMeters) {
        result = {fitLineOfSightCurve(path, diffraction).at(distanceMeters), Region::lineOfSight};
    } else if (distanceMeters <= earliestTroposcatterMeters(path)) {
        // Short of where the troposcatter line can start: no need to fit it.
        result = {diffraction.at(distanceMeters), Region::diffraction};
    } else {
        const auto scatter = fitTroposcatterLine(path, diffraction);
        if (distanceMeters > scatter.startMeters) {
            result = {scatter.at(distanceMeters), Region::troposcatter};
        } else {
            result = {diffraction.at(distanceMeters), Region::diffraction};
        }
    }
    // Over sea water, vertically polarised, an antenna high above a horizon
    // close by reaches it over so small a radius that smooth-earth
    // diffraction's ground factor passes 1.607 and its normalised distance
    // turns negative: the diffraction line and every curve leaning on it are
    // NaN. The model's own max(A, 0) gives 0 there, as this comparison does;
    // std::max would keep the NaN.
    result.attenuationDb = positivePart(result.attenuationDb);
    return result;
}

}  // namespace kestrova::itm::ReferenceAttenuation
