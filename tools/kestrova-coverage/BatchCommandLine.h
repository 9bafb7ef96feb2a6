#pragma once

#include "session/CommandLine.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// The file name patterns of a batch: each a file name in the output folder with
// StationFileNames::placeholder where the station's name goes; none: not asked for.
// Plain value.
struct BatchFilePatterns {
    std::optional<std::string> saveProfile;
    std::optional<std::string> geoJSON;
    std::optional<std::string> kml;
    std::optional<std::string> csv;
    std::optional<std::string> relief;
    std::optional<std::string> raster;
    std::optional<std::string> rasterKmz;

    friend bool operator==(const BatchFilePatterns&, const BatchFilePatterns&) = default;
};

// What a kestrova-coverage --batch invocation asks for. Plain value: safe to copy
// between threads.
struct BatchCommandOptions {
    // Every station's summary text.
    static constexpr const char* summaryPattern = "{name}.txt";
    // The table of the batch, in the output folder.
    static constexpr const char* atlasFileName = "atlas.csv";

    // The network's files, in the output folder.
    static constexpr const char* networkGeoTiffName = "network.tif";
    static constexpr const char* networkKmzName = "network.kmz";
    static constexpr const char* networkTableName = "network.csv";

    std::string stationsFile;  // "-": standard input
    // --network: the stations' best-server map instead of each station's own files.
    bool network = false;
    std::filesystem::path outDirectory;
    int jobs = 0;  // stations at once; 0: the program's worker count
    BatchFilePatterns patterns;
    // The other arguments, read before each row's own options.
    std::vector<std::string> stationArguments;
    // Those arguments alone: the request, the terrain options, --quiet.
    CoverageCommandOptions shared;

    friend bool operator==(const BatchCommandOptions&, const BatchCommandOptions&) = default;
};

// Whether the arguments ask for a batch (--batch, --network, --out or --jobs).
bool isBatchCommandLine(const std::vector<std::string>& arguments);

// Reads a batch command line: --batch FILE (or --network FILE, which takes no
// file option nor --jobs) and --out DIR (both needed), --jobs N
// (1 to 1024), the file options with an optional pattern (given after "=", or as
// the next argument unless that begins with "--"; without one, the default:
// "{name}" and the file's usual extension), and every other option as
// parseCommandLine reads it. Throws CommandLineError as parseCommandLine does,
// and for a pattern without {name}, with a "/" or "\" in it, or the same as
// another's (the summary's "{name}.txt" included), and for --lat, --lon,
// --coordinates or --to, which a batch takes from its rows or does not do. Reads
// no file but a --profile: safe from any thread.
BatchCommandOptions parseBatchCommandLine(const std::vector<std::string>& arguments);

// The part of --help about batches.
std::string batchUsageText();

}  // namespace kestrova
