#include "itm/Variability.h"

#include "itm/ClimateCurves.h"
#include "itm/TerrainRoughness.h"

#include <cmath>

namespace kestrova::itm::Variability {

namespace {

// d_e: the path distance rescaled so that 130 km sits at the end of the
// smooth-earth line of sight over a 9000 km earth.
double effectiveDistanceMeters(const PathStatistics& path, const FrequencyTerms& terms) {
    const double lineOfSight = std::sqrt(18e6 * path.effectiveHeightsMeters[0]) +
                               std::sqrt(18e6 * path.effectiveHeightsMeters[1]) + terms.diffractionReachMeters;
    if (path.distanceMeters < lineOfSight) return 130e3 * path.distanceMeters / lineOfSight;
    return 130e3 + path.distanceMeters - lineOfSight;
}

}  // namespace

std::optional<Mode> decodeMode(int code) {
    if (code < 0 || code > 33 || code % 10 > 3) return std::nullopt;
    Mode mode;
    mode.kind = static_cast<Kind>(code % 10);
    mode.withoutSituationVariability = code >= 20;
    mode.withoutLocationVariability = (code % 20) >= 10;
    return mode;
}

FrequencyTerms frequencyTerms(RadioClimate climate, double waveNumberPerMeter) {
    const auto& coefficients = ClimateCurves::coefficients(climate);
    return {coefficients.belowMedianFactor.at(waveNumberPerMeter), coefficients.aboveMedianFactor.at(waveNumberPerMeter),
            std::cbrt(575.7e12 / waveNumberPerMeter)};
}

double quantileAttenuationDb(double referenceAttenuationDb, const PathStatistics& path, Mode mode, Deviates deviates,
                             ItmWarnings& warnings) {
    return quantileAttenuationDb(referenceAttenuationDb, path, mode, deviates,
                                 frequencyTerms(path.climate, path.waveNumberPerMeter), warnings);
}

double quantileAttenuationDb(double referenceAttenuationDb, const PathStatistics& path, Mode mode, Deviates deviates,
                             const FrequencyTerms& terms, ItmWarnings& warnings) {
    const auto& climate = ClimateCurves::coefficients(path.climate);
    const double effectiveDistance = effectiveDistanceMeters(path, terms);

    const double medianAdjustment = climate.median.at(effectiveDistance);
    const double timeBelow = climate.timeBelowMedian.at(effectiveDistance) * terms.belowMedianFactor;
    const double timeAbove = climate.timeAboveMedian.at(effectiveDistance) * terms.aboveMedianFactor;
    const double deepFade = timeAbove * climate.deepFadeRatio;
    const double deepFadeTail = (timeAbove - deepFade) * climate.deepFadeDeviate;

    double locationSpread = 0.0;
    if (!mode.withoutLocationVariability) {
        const double scaled =
            TerrainRoughness::irregularityOverMeters(path.terrainIrregularityMeters, path.distanceMeters) *
            path.waveNumberPerMeter;
        locationSpread = 10.0 * scaled / (scaled + 13.0);
    }
    double situationVariance = 0.0;
    if (!mode.withoutSituationVariability) {
        const double spread = 5.0 + 3.0 * std::exp(-effectiveDistance / 100e3);
        situationVariance = spread * spread;
    }

    // The modes tie the deviates together.
    double zTime = deviates.time;
    double zLocation = deviates.location;
    const double zSituation = deviates.situation;
    switch (mode.kind) {
    case Kind::singleMessage: zTime = zLocation = zSituation; break;
    case Kind::accidental: zLocation = zSituation; break;
    case Kind::mobile: zLocation = zTime; break;
    case Kind::broadcast: break;
    }
    if (std::abs(zTime) > 3.1 || std::abs(zLocation) > 3.1 || std::abs(zSituation) > 3.1) {
        warnings.add(ItmWarning::extremeQuantile);
    }

    double timeSpread = timeAbove;
    if (zTime < 0.0) {
        timeSpread = timeBelow;
    } else if (zTime > climate.deepFadeDeviate) {
        timeSpread = deepFade + deepFadeTail / zTime;
    }

    const double timeTerm = timeSpread * zTime;
    const double locationTerm = locationSpread * zLocation;
    const double zSituationSquared = zSituation * zSituation;
    const double situationTotal = situationVariance + timeTerm * timeTerm / (7.8 + zSituationSquared) +
                                  locationTerm * locationTerm / (24.0 + zSituationSquared);

    double reliabilityTerm = 0.0;
    double confidenceSpread = 0.0;
    switch (mode.kind) {
    case Kind::singleMessage:
        confidenceSpread = std::sqrt(timeSpread * timeSpread + locationSpread * locationSpread + situationTotal);
        break;
    case Kind::accidental:
        reliabilityTerm = timeTerm;
        confidenceSpread = std::sqrt(locationSpread * locationSpread + situationTotal);
        break;
    case Kind::mobile:
        reliabilityTerm = std::sqrt(timeSpread * timeSpread + locationSpread * locationSpread) * zTime;
        confidenceSpread = std::sqrt(situationTotal);
        break;
    case Kind::broadcast:
        reliabilityTerm = timeTerm + locationTerm;
        confidenceSpread = std::sqrt(situationTotal);
        break;
    }

    double attenuation = referenceAttenuationDb - medianAdjustment - reliabilityTerm - confidenceSpread * zSituation;
    // Large gains over free space are compressed: they cannot grow without bound.
    if (attenuation < 0.0) attenuation = attenuation * (29.0 - attenuation) / (29.0 - 10.0 * attenuation);
    return attenuation;
}

}  // namespace kestrova::itm::Variability
