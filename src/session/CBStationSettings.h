#pragma once

#include <ostream>
#include <string_view>

// The settings that a station (CBStation) and its saved profile (CBProfile) hold
// under the same name and with the same meaning. The rest (the location, the
// antenna id, the power, the receiver polarization and dipole bearing) follow
// rules of their own and are mapped where the rule is. Pure functions: thread-safe.
namespace kestrova::CBStationSettings {

// Copies every shared setting of `from` to `to`.
template <typename From, typename To>
void copyShared(const From& from, To& to) {
    to.category = from.category;
    to.customLengthMeters = from.customLengthMeters;
    to.customGainDbi = from.customGainDbi;
    to.gainBasis = from.gainBasis;
    to.mountHeightMeters = from.mountHeightMeters;
    to.powerMode = from.powerMode;
    to.channelNumber = from.channelNumber;
    to.maxRangeKm = from.maxRangeKm;
    to.receiverHeightMeters = from.receiverHeightMeters;
    to.receiverGainDbi = from.receiverGainDbi;
    to.unitSystem = from.unitSystem;
    to.callsign = from.callsign;
}

// Prints the radio settings for a failing test: "mobile whip107 custom 1.524 m
// 0 dBi, realisticEstimate, mount 1.524 m, amCarrier 4 W, channel 19, radius
// 16.0934 km, receiver 2 m 0 dBi".
template <typename Settings>
std::ostream& printRadio(std::ostream& out, const Settings& settings, std::string_view antennaID) {
    return out << rawValue(settings.category) << " " << antennaID << " custom " << settings.customLengthMeters
               << " m " << settings.customGainDbi << " dBi, " << rawValue(settings.gainBasis) << ", mount "
               << settings.mountHeightMeters << " m, " << rawValue(settings.powerMode) << " " << settings.powerWatts
               << " W, channel " << settings.channelNumber << ", radius " << settings.maxRangeKm << " km, receiver "
               << settings.receiverHeightMeters << " m " << settings.receiverGainDbi << " dBi";
}

}  // namespace kestrova::CBStationSettings
