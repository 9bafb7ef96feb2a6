#pragma once

#include <string>
#include <string_view>

// The texts a station session shows after a coverage run or a profile save or
// load. Pure functions: thread-safe.
namespace kestrova::StationMessages {

inline constexpr std::string_view saveNeedsLocation = "Enter a valid location before saving a profile.";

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
