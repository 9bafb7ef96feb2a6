#include "engine/SiteParameters.h"

#include "base/JsonNumber.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>
#include <string>

namespace kestrova {

double SiteParameters::eirpDbm() const {
    return 10.0 * std::log10(transmitPowerWatts * 1000.0) + antennaGainDbi;
}

std::ostream& operator<<(std::ostream& out, const SiteParameters& p) {
    return out << "SiteParameters{location " << p.location << ", height "
               << p.antennaHeightAboveGroundMeters << " m, gain " << p.antennaGainDbi
               << " dBi, power " << p.transmitPowerWatts << " W, " << p.frequencyMHz
               << " MHz, range " << p.maxAnalysisRangeKm << " km, model "
               << rawValue(p.propagationModel) << ", receiver "
               << p.receiverHeightAboveGroundMeters << " m " << p.receiverAntennaGainDbi << " dBi}";
}

void to_json(nlohmann::json& json, const SiteParameters& p) {
    json = nlohmann::json{
        {"location", p.location},
        {"antennaHeightAboveGroundMeters", p.antennaHeightAboveGroundMeters},
        {"antennaGainDbi", p.antennaGainDbi},
        {"transmitPowerWatts", p.transmitPowerWatts},
        {"frequencyMHz", p.frequencyMHz},
        {"maxAnalysisRangeKm", p.maxAnalysisRangeKm},
        {"propagationModel", p.propagationModel},
        {"receiverHeightAboveGroundMeters", p.receiverHeightAboveGroundMeters},
        {"receiverAntennaGainDbi", p.receiverAntennaGainDbi},
    };
}

void from_json(const nlohmann::json& json, SiteParameters& p) {
    p = SiteParameters{
        .location = json.at("location").get<GeoCoordinate>(),
        .antennaHeightAboveGroundMeters = JsonNumber::required(json, "antennaHeightAboveGroundMeters"),
        .antennaGainDbi = JsonNumber::required(json, "antennaGainDbi"),
        .transmitPowerWatts = JsonNumber::required(json, "transmitPowerWatts"),
        .frequencyMHz = JsonNumber::required(json, "frequencyMHz"),
        .maxAnalysisRangeKm = JsonNumber::required(json, "maxAnalysisRangeKm"),
        .propagationModel = json.at("propagationModel").get<PropagationModelType>(),
        .receiverHeightAboveGroundMeters = JsonNumber::required(json, "receiverHeightAboveGroundMeters"),
        .receiverAntennaGainDbi = JsonNumber::required(json, "receiverAntennaGainDbi"),
    };
}

}  // namespace kestrova
