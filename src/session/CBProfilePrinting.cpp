#include "session/CBProfile.h"

#include "session/CBStationSettings.h"

#include <ostream>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const CBProfile::BandMetric& metric) {
    return out << "BandMetric{\"" << metric.bandLabel << "\" max " << metric.maxRangeKm << " km avg "
               << metric.averageRangeKm << " km}";
}

std::ostream& operator<<(std::ostream& out, const CBProfile& profile) {
    out << "CBProfile{\"" << profile.name << "\" saved " << profile.savedAt.time_since_epoch().count() << " s, ("
        << profile.latitude << ", " << profile.longitude << ") ";
    CBStationSettings::printRadio(out, profile, profile.antennaID);
    out << " " << profile.unitSystem << ", callsign \"" << profile.callsign << "\"";
    if (profile.receiverPolarization) out << ", receiver " << rawValue(*profile.receiverPolarization);
    if (profile.dipoleAxisBearingDegrees) out << ", dipole " << *profile.dipoleAxisBearingDegrees << " deg";
    if (profile.calibrationDb) out << ", calibration " << *profile.calibrationDb << " dB";
    if (profile.patternFile) out << ", pattern \"" << *profile.patternFile << "\"";
    if (profile.beamHeadingDegrees) out << ", beam " << *profile.beamHeadingDegrees << " deg";
    if (profile.predictionModel) out << ", " << rawValue(*profile.predictionModel);
    if (profile.ground) out << ", " << rawValue(*profile.ground) << " ground";
    if (profile.radioClimate) out << ", " << rawValue(*profile.radioClimate) << " climate";
    if (profile.bandPlan) out << ", plan \"" << *profile.bandPlan << "\"";
    if (profile.channelSet) out << ", set \"" << *profile.channelSet << "\"";
    if (profile.receiverPowerMode) out << ", other station " << rawValue(*profile.receiverPowerMode);
    if (profile.receiverPowerWatts) out << ", other station " << *profile.receiverPowerWatts << " W";
    if (profile.bandMetrics) {
        out << ", metrics:";
        for (const auto& metric : *profile.bandMetrics) out << " " << metric;
    }
    return out << "}";
}

}  // namespace kestrova
