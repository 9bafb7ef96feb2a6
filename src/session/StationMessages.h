#pragma once

#include <string>
#include <string_view>

// The texts a station session shows after a coverage run, a contact check, a
// profile save or load, or an unreadable coordinate. Pure functions: thread-safe.
namespace kestrova::StationMessages {

inline constexpr std::string_view saveNeedsLocation = "Enter a valid location before saving a profile.";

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

inline std::string profileLoaded(std::string_view profileName) {
    return "Loaded profile \"" + std::string(profileName) + "\".";
}

inline std::string profileLoadFailed(std::string_view description) {
    return "Couldn't load profile: " + std::string(description);
}

}  // namespace kestrova::StationMessages
