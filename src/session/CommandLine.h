#pragma once

#include "engine/SignalDirection.h"
#include "geodesy/GeoCoordinate.h"
#include "session/CBStation.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

// What one kestrova-coverage invocation asks for. Plain value: safe to copy
// between threads.
struct CoverageCommandOptions {
    enum class Request { run, help, version };

    Request request = Request::run;
    CBStation station;  // the session defaults, a loaded profile, then the options
    std::optional<std::filesystem::path> saveProfileFile;
    std::optional<std::filesystem::path> geoJSONFile;
    std::optional<std::filesystem::path> kmlFile;
    std::optional<std::filesystem::path> csvFile;
    std::optional<std::filesystem::path> reliefFile;
    std::optional<std::filesystem::path> rasterFile;     // the heat map as a GeoTIFF
    std::optional<std::filesystem::path> rasterKmzFile;  // the heat map for Google Earth
    // Which way the wedge files and the heat map files give the level.
    SignalDirection direction = SignalDirection::heard;
    // --raster-bands all: the GeoTIFF holds the three directions as three bands.
    bool rasterAllDirections = false;
    std::optional<std::string> tileServerURL;
    std::optional<std::filesystem::path> cacheDirectory;
    // --terrain-dir, in the order given: the user's elevation models, before SRTM.
    std::vector<std::filesystem::path> terrainFolders;
    bool quiet = false;
    // --to: check one contact instead of running the coverage.
    std::optional<GeoCoordinate> contactTarget;
    bool coverageSampling = false;
    // --relay-between: where a relay joins the station with the other station
    // there (the receiver assumptions' height, gain and power); the relay's
    // setup from --relay-setup, else a base station's.
    std::optional<GeoCoordinate> relayOther;
    std::optional<CBSetup> relaySetup;
    std::optional<std::filesystem::path> pathCSVFile;
    // Sentences about the loaded profile for standard error (a pattern file gone missing).
    std::vector<std::string> notes;
    // --reports: the signal reports scored against every model after the run.
    std::optional<std::filesystem::path> reportsFile;
    std::optional<std::filesystem::path> reportsCSVFile;
    std::string adifSignalField = "RST_RCVD";

    friend bool operator==(const CoverageCommandOptions&, const CoverageCommandOptions&) = default;
};

// The command line cannot be used; what() is the one line to print, and the
// command exits with status 2. `reason` is the refusal alone, as a batch row's
// error shows it: what() without the program name and the pointer to --help
// that usageError adds. Immutable value.
struct CommandLineError : std::runtime_error {
    explicit CommandLineError(const std::string& message) : CommandLineError(message, message) {}
    CommandLineError(std::string bareReason, const std::string& message)
        : std::runtime_error(message), reason(std::move(bareReason)) {}

    std::string reason;
};

// Throws CommandLineError with `message` as its reason and, as what(),
// "kestrova-coverage: MESSAGE (see kestrova-coverage --help)".
[[noreturn]] void usageError(const std::string& message);

// Reads the arguments (without the program name). Options take their value as
// the next argument or after "=". The station starts from the session defaults;
// --profile is applied first with the load rules, then --category and
// --power-mode as choosing them in the window does, then every other option.
// Throws CommandLineError for an unknown option or value, a missing or malformed
// value, a --channel that is not a channel of the band plan (--band-plan is
// taken first; a profile's channel is kept as the load rules keep it), invalid --coordinates or --to, contact
// options without --to or coverage files with it, or a profile that can't be
// loaded. Pure apart from reading the --profile file: safe from any thread.
CoverageCommandOptions parseCommandLine(const std::vector<std::string>& arguments);

// The --help text.
std::string usageText();

// Whether parseCommandLine reads a value for `option` (such as "--lat"); flags
// and unknown options take none.
bool optionTakesValue(const std::string& option);

}  // namespace kestrova
