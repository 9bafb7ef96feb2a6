#include "engine/SiteParameters.h"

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
    auto number = [&json](const char* key) {
        const auto& value = json.at(key);
        if (!value.is_number()) {
            throw nlohmann::json::type_error::create(
                302, std::string("\"") + key + "\" must be a number", &json);
        }
        return value.get<double>();
    };
    p = SiteParameters{
        .location = json.at("location").get<GeoCoordinate>(),
        .antennaHeightAboveGroundMeters = number("antennaHeightAboveGroundMeters"),
        .antennaGainDbi = number("antennaGainDbi"),
        .transmitPowerWatts = number("transmitPowerWatts"),
        .frequencyMHz = number("frequencyMHz"),
        .maxAnalysisRangeKm = number("maxAnalysisRangeKm"),
        .propagationModel = json.at("propagationModel").get<PropagationModelType>(),
        .receiverHeightAboveGroundMeters = number("receiverHeightAboveGroundMeters"),
        .receiverAntennaGainDbi = number("receiverAntennaGainDbi"),
    };
}

}  // namespace kestrova
