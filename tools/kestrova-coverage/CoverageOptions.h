#pragma once

#include "StationOptions.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace kestrova {

// Everything a kestrova-coverage command line can say. Plain value: safe to
// copy between threads.
struct CoverageOptions {
    StationOptions station;
    std::optional<std::filesystem::path> profileFile;      // loaded before the station options apply
    std::optional<std::filesystem::path> saveProfileFile;
    std::optional<std::filesystem::path> geojsonFile;
    std::optional<std::filesystem::path> kmlFile;
    std::optional<std::filesystem::path> csvFile;
    std::optional<std::string> tileServerURL;  // http(s), always ending in "/"
    std::optional<std::filesystem::path> cacheDirectory;
    bool quiet = false;
    bool help = false;
    bool version = false;

    friend bool operator==(const CoverageOptions&, const CoverageOptions&) = default;
};

// A command line that cannot be run; `message` is one line naming the culprit.
struct UsageError {
    std::string message;

    friend bool operator==(const UsageError&, const UsageError&) = default;
};

// Reads the arguments after the program name. Options take their value as the
// next argument or after "=" ("--lat 36.5", "--lat=36.5"); a repeated option
// keeps its last value. Numbers must be whole finite decimal numbers, enumeration
// texts must match exactly, an antenna must be "custom" or a catalogue id, and
// no two output options may name the same file.
// Pure: never touches files, the environment or the locale.
std::variant<CoverageOptions, UsageError> parseCoverageOptions(std::span<const std::string> arguments);

// The --help text, ending in a line feed.
std::string coverageUsageText();

}  // namespace kestrova
