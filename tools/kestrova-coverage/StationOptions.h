#pragma once

#include "cb/CBGainBasis.h"
#include "cb/CBPolarization.h"
#include "cb/CBPowerMode.h"
#include "cb/CBSetupCategory.h"
#include "geodesy/UnitSystem.h"
#include "session/CBStation.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrova {

// The station settings given on a command line; each one that is absent keeps
// the station's current value (its default, or what a loaded profile set).
// Plain value: safe to copy between threads.
struct StationOptions {
    std::optional<std::string> latitudeText;
    std::optional<std::string> longitudeText;
    std::optional<std::string> coordinatesText;  // "LAT, LON" in one text
    std::optional<CBSetupCategory> category;
    std::optional<std::string> antennaID;  // a catalogue id or "custom"
    std::optional<double> customLengthMeters;
    std::optional<double> customGainDbi;
    std::optional<CBGainBasis> gainBasis;
    std::optional<double> mountHeightMeters;
    std::optional<CBPowerMode> powerMode;
    std::optional<double> powerWatts;
    std::optional<std::int64_t> channelNumber;
    std::optional<double> maxRangeKm;
    std::optional<double> receiverHeightMeters;
    std::optional<double> receiverGainDbi;
    std::optional<CBPolarization> receiverPolarization;
    std::optional<double> dipoleAxisBearingDegrees;
    std::optional<UnitSystem> unitSystem;
    std::optional<std::string> callsign;
    std::optional<std::string> notes;

    friend bool operator==(const StationOptions&, const StationOptions&) = default;
};

// Applies the given settings to `station` as the window's controls would: a
// category goes through selectCategory (first antenna of the category, its mount
// height) and a power type through selectPowerMode (its default watts), then an
// explicit antenna, mount height or power replaces what they chose. The
// coordinates text is read as a pasted coordinate and stored with six decimals.
// Returns the refusal text when that text is not a coordinate (the station is
// then left with invalid location texts, so it can never run).
std::optional<std::string> applyStationOptions(CBStation& station, const StationOptions& options);

}  // namespace kestrova
