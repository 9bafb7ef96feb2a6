#pragma once

#include "engine/PropagationModelType.h"
#include "geodesy/GeoCoordinate.h"

#include <nlohmann/json_fwd.hpp>

#include <iosfwd>

namespace kestrova {

// Everything the engine needs to know about the transmitting site and the
// analysis. Plain value: safe to copy between threads.
struct SiteParameters {
    GeoCoordinate location;
    double antennaHeightAboveGroundMeters = 0.0;
    double antennaGainDbi = 0.0;
    double transmitPowerWatts = 0.0;
    double frequencyMHz = 0.0;
    double maxAnalysisRangeKm = 0.0;
    PropagationModelType propagationModel = PropagationModelType::simpleLineOfSight;
    double receiverHeightAboveGroundMeters = 0.0;
    double receiverAntennaGainDbi = 0.0;

    // Effective isotropic radiated power: watts to dBm, plus the antenna gain.
    double eirpDbm() const;

    friend bool operator==(const SiteParameters&, const SiteParameters&) = default;
};

std::ostream& operator<<(std::ostream& out, const SiteParameters& parameters);

// JSON form with the nine field names as keys; every key is required on reading,
// and a missing key, wrong type or unknown model text throws nlohmann::json::exception.
void to_json(nlohmann::json& json, const SiteParameters& parameters);
void from_json(const nlohmann::json& json, SiteParameters& parameters);

}  // namespace kestrova
