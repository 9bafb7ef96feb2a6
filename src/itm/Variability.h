#pragma once

#include "itm/ItmParameters.h"
#include "itm/ItmWarnings.h"

#include <array>
#include <optional>

// From the reference attenuation to the attenuation at the asked quantiles:
// the climate's median adjustment and the spreads over time, locations and
// situations. Pure functions: safe from any thread.
namespace kestrova::itm::Variability {

// How the three kinds of variability combine.
enum class Kind { singleMessage = 0, accidental = 1, mobile = 2, broadcast = 3 };

// A decoded variability mode (the model's mdvar). Plain value.
struct Mode {
    Kind kind = Kind::mobile;
    bool withoutLocationVariability = false;   // +10: one fixed receiver
    bool withoutSituationVariability = false;  // +20: interference studies

    friend bool operator==(const Mode&, const Mode&) = default;
};

// Nothing for codes other than 0-3, 10-13, 20-23 and 30-33.
std::optional<Mode> decodeMode(int code);

// What the variability depends on. Index 0 is the transmitter. Plain value.
struct PathStatistics {
    RadioClimate climate = RadioClimate::continentalTemperate;
    double distanceMeters = 0.0;
    std::array<double, 2> effectiveHeightsMeters{};
    double waveNumberPerMeter = 0.0;
    double terrainIrregularityMeters = 0.0;
};

// Standard normal deviates of the three quantiles (positive: less loss).
// Plain value.
struct Deviates {
    double time = 0.0;
    double location = 0.0;
    double situation = 0.0;
};

// What the variability takes from the climate and the wave number alone, the
// same for every path: the time spreads' frequency factors and the wave
// number's share of the effective distance. Plain value.
struct FrequencyTerms {
    double belowMedianFactor = 0.0;
    double aboveMedianFactor = 0.0;
    double diffractionReachMeters = 0.0;  // (575.7e12 m³ / k)^(1/3)
};

FrequencyTerms frequencyTerms(RadioClimate climate, double waveNumberPerMeter);

// The attenuation, relative to free space, not exceeded at the quantiles
// the deviates stand for. Adds the extreme-quantile warning when a deviate
// lies beyond 3.1.
double quantileAttenuationDb(double referenceAttenuationDb, const PathStatistics& path, Mode mode, Deviates deviates,
                             ItmWarnings& warnings);

// The same with the path's frequency terms worked out before.
double quantileAttenuationDb(double referenceAttenuationDb, const PathStatistics& path, Mode mode, Deviates deviates,
                             const FrequencyTerms& terms, ItmWarnings& warnings);

}  // namespace kestrova::itm::Variability
