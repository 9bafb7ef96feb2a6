#pragma once

#include <string>
#include <string_view>

// The texts a station session shows after a coverage run, a contact check, a
// profile save or load, a heat map export, or an unreadable coordinate. Pure functions: thread-safe.
namespace kestrova::StationMessages {

inline constexpr std::string_view saveNeedsLocation = "Enter a valid location before saving a profile.";

// Why a run or a contact check can't start.
inline constexpr std::string_view needsLocation = "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.";
inline constexpr std::string_view needsPositiveNumbers =
    "Power and range must be positive, and mount height can't be negative.";
inline constexpr std::string_view needsPositivePower = "Power must be positive, and mount height can't be negative.";
inline constexpr std::string_view rangeTooLarge = "The analysis radius can't be more than 200 km (124.3 mi).";
inline constexpr std::string_view negativeReceiverHeight = "The receiver height can't be negative.";
inline constexpr std::string_view heightTooLarge =
    "Mount and receiver heights can't be more than 1,000 m (3,280.8 ft) above ground.";
inline constexpr std::string_view longleyRiceRangeTooSmall =
    "Longley\u2013Rice (ITM) predicts from 1 km out: make the analysis radius at least 1 km (0.6 mi).";

// The Irregular Terrain Model refuses the station; `reason` is its own sentence.
inline std::string longleyRiceRefuses(std::string_view reason) {
    return "Longley\u2013Rice (ITM) can't predict for this station: " + std::string(reason);
}

// The ground wave refuses the station; `reason` is its own sentence.
inline std::string groundWaveRefuses(std::string_view reason) {
    return "The ground wave (ITU-R P.368) can't predict for this station: " + std::string(reason);
}

// The reply to a coordinate field that holds no coordinate.
inline std::string unreadableCoordinate(std::string_view text) {
    return "Couldn't read \"" + std::string(text) + "\" as coordinates. Expected something like 36.578581, -118.291995.";
}

inline std::string contactCheckFailed(std::string_view description) {
    return "Contact check failed: " + std::string(description);
}

inline std::string coverageFailed(std::string_view description) {
    return "Coverage calculation failed: " + std::string(description);
}

// `fileName` is the last component of the saved file's path, extension included.
inline std::string profileSaved(std::string_view fileName) {
    return "Saved profile to " + std::string(fileName) + ".";
}

inline std::string profileSaveFailed(std::string_view description) {
    return "Couldn't save profile: " + std::string(description);
}

inline std::string heatMapFailed(std::string_view description) {
    return "Heat map failed: " + std::string(description);
}

// Why a heat map export can't start.
inline constexpr std::string_view noHeatMapToExport =
    "there is no heat map to export. Show the heat map on the map and calculate coverage first.";
inline constexpr std::string_view heatMapFileKindUnknown = "name the file .tif (GeoTIFF) or .kmz (Google Earth).";

// `fileName` is the last component of the written file's path, extension included.
inline std::string heatMapExported(std::string_view fileName) {
    return "Exported the heat map to " + std::string(fileName) + ".";
}

inline std::string heatMapExportFailed(std::string_view description) {
    return "Couldn't export the heat map: " + std::string(description);
}

inline std::string profileLoaded(std::string_view profileName) {
    return "Loaded profile \"" + std::string(profileName) + "\".";
}

inline std::string profileLoadFailed(std::string_view description) {
    return "Couldn't load profile: " + std::string(description);
}

}  // namespace kestrova::StationMessages
