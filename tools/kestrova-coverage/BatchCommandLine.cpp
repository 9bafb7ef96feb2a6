#include "BatchCommandLine.h"

#include "StationFileNames.h"

#include "base/AsciiText.h"

#include <array>
#include <charconv>

namespace kestrova {

namespace {

struct FileOption {
    const char* option;
    const char* defaultPattern;
    std::optional<std::string> BatchFilePatterns::*pattern;
};

const std::array<FileOption, 7> fileOptions{{
    {"--save-profile", "{name}.json", &BatchFilePatterns::saveProfile},
    {"--geojson", "{name}.geojson", &BatchFilePatterns::geoJSON},
    {"--kml", "{name}.kml", &BatchFilePatterns::kml},
    {"--csv", "{name}.csv", &BatchFilePatterns::csv},
    {"--relief", "{name}.png", &BatchFilePatterns::relief},
    {"--raster", "{name}.tif", &BatchFilePatterns::raster},
    {"--raster-kmz", "{name}.kmz", &BatchFilePatterns::rasterKmz},
}};

const FileOption* fileOption(const std::string& option) {
    for (const FileOption& candidate : fileOptions) {
        if (option == candidate.option) return &candidate;
    }
    return nullptr;
}

bool isBatchOption(const std::string& option) {
    return option == "--batch" || option == "--network" || option == "--out" || option == "--jobs";
}

// An option's name and, when given after "=", its value.
std::pair<std::string, std::optional<std::string>> split(const std::string& argument) {
    const auto equals = argument.find('=');
    if (!argument.starts_with("--") || equals == std::string::npos) return {argument, std::nullopt};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// Whether the argument after position i is a file option's pattern rather than the next option.
bool patternFollows(const std::vector<std::string>& arguments, std::size_t i) {
    return i + 1 < arguments.size() && !arguments[i + 1].starts_with("--");
}

void checkPatterns(const BatchFilePatterns& patterns) {
    std::vector<std::pair<std::string, std::string>> given{{"the summary", BatchCommandOptions::summaryPattern}};
    for (const FileOption& file : fileOptions) {
        const std::optional<std::string>& pattern = patterns.*file.pattern;
        if (!pattern) continue;
        const std::string option = file.option;
        if (pattern->find(StationFileNames::placeholder) == std::string::npos) {
            usageError(option + " needs a pattern with {name} in it, such as \"" + file.defaultPattern + "\", not \"" +
                       *pattern + "\"");
        }
        if (pattern->find_first_of(std::string("/\\\0", 3)) != std::string::npos || pattern->size() > 200) {
            usageError(option + "'s pattern is a file name in the --out folder, not \"" + *pattern + "\"");
        }
        for (const auto& [other, otherPattern] : given) {
            if (lowerAscii(otherPattern) == lowerAscii(*pattern)) {
                usageError(option + " and " + other + " would write the same files (\"" + *pattern + "\")");
            }
        }
        given.emplace_back(option, *pattern);
    }
}

int jobCount(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 || value > 1024) {
        usageError("--jobs needs a whole number of stations from 1 to 1024, not \"" + text + "\"");
    }
    return value;
}

}  // namespace

bool isBatchCommandLine(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto [option, value] = split(arguments[i]);
        if (isBatchOption(option)) return true;
        if (value) continue;
        if (fileOption(option) ? patternFollows(arguments, i) : optionTakesValue(option)) ++i;
    }
    return false;
}

BatchCommandOptions parseBatchCommandLine(const std::vector<std::string>& arguments) {
    BatchCommandOptions batch;
    std::optional<std::string> stationsFile, networkFile, outDirectory, jobs;
    bool givesLocation = false;
    std::optional<std::string> stationFileOption;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        auto [option, value] = split(arguments[i]);
        if (isBatchOption(option)) {
            if (!value) {
                if (i + 1 >= arguments.size()) usageError(option + " needs a value");
                value = arguments[++i];
            }
            (option == "--batch"     ? stationsFile
             : option == "--network" ? networkFile
             : option == "--out"     ? outDirectory
                                     : jobs) = value;
        } else if (const FileOption* file = fileOption(option)) {
            if (!stationFileOption) stationFileOption = option;
            if (!value && patternFollows(arguments, i)) value = arguments[++i];
            batch.patterns.*file->pattern = value.value_or(file->defaultPattern);
        } else {
            givesLocation = givesLocation || option == "--lat" || option == "--lon" || option == "--coordinates";
            batch.stationArguments.push_back(arguments[i]);
            if (!value && optionTakesValue(option) && i + 1 < arguments.size()) {
                batch.stationArguments.push_back(arguments[++i]);
            }
        }
    }
    batch.shared = parseCommandLine(batch.stationArguments);
    if (batch.shared.request != CoverageCommandOptions::Request::run) return batch;
    if (networkFile) {
        if (stationsFile) usageError("--batch and --network each read a stations file: give one of them");
        if (networkFile->empty()) usageError("--network needs a file name, or - for standard input");
        if (jobs) usageError("--jobs goes with --batch; a network maps its stations one after another");
        if (stationFileOption) {
            usageError(*stationFileOption + " goes with --batch; --network writes " + BatchCommandOptions::networkGeoTiffName
                       + ", " + BatchCommandOptions::networkKmzName + " and " + BatchCommandOptions::networkTableName
                       + " in --out DIR");
        }
        batch.network = true;
        stationsFile = networkFile;
    }
    if (!stationsFile) usageError("--out and --jobs go with --batch FILE");
    if (stationsFile->empty()) usageError("--batch needs a file name, or - for standard input");
    const std::string kind = batch.network ? "--network" : "--batch";
    if (!outDirectory || outDirectory->empty()) {
        usageError(kind + " needs --out DIR, the folder for the " + (batch.network ? "network's" : "stations'")
                   + " files");
    }
    if (givesLocation) {
        usageError(std::string(batch.network ? "a network" : "a batch")
                   + " takes each station's location from its row, not from --lat, --lon or --coordinates");
    }
    if (batch.shared.contactTarget) usageError("--to checks one contact and does not go with " + kind);
    if (batch.shared.reportsCSVFile) {
        usageError("--reports-csv names one file and does not go with " + kind
                   + "; each station's reports table is in its summary");
    }
    checkPatterns(batch.patterns);
    batch.stationsFile = *stationsFile;
    batch.outDirectory = *outDirectory;
    if (jobs) batch.jobs = jobCount(*jobs);
    return batch;
}

std::string batchUsageText() {
    return "\n"
           "Batch, an atlas of many stations:\n"
           "  kestrova-coverage --batch STATIONS.csv --out DIR [options]\n"
           "  --batch FILE|-                the stations, one per row of a CSV file (- reads standard input):\n"
           "                                a header row naming the columns name, lat and lon (or profile),\n"
           "                                and any of category, antenna, mount_height_m, power_w, power_mode,\n"
           "                                channel, rx_height_m, model, profile, custom_length_m,\n"
           "                                custom_gain_dbi, gain_basis, radius_km, rx_gain_dbi, rx_polarization,\n"
           "                                dipole_axis_deg, units, callsign, notes, ground, climate, band_plan,\n"
           "                                pattern_file, beam_heading, reports, rx_power_mode, rx_power_w,\n"
           "                                each the station option of that name; an empty cell leaves the\n"
           "                                option as the command line sets it, and a profile, pattern or\n"
           "                                reports file is read from the current folder (each station's reports\n"
           "                                table ends its summary)\n"
           "  --out DIR                     the folder for the stations' files and atlas.csv (made if missing)\n"
           "  --jobs N                      stations calculated at once (default: one per processor)\n"
           "  Every other option applies to every row that does not set it. In a batch --save-profile,\n"
           "  --geojson, --kml, --csv, --relief, --raster and --raster-kmz take an optional PATTERN, a file\n"
           "  name in DIR where {name} stands for the station's name made safe as a file name (default\n"
           "  {name}.json, .geojson, .kml, .csv, .png, .tif, .kmz); each station's summary is {name}.txt.\n"
           "  Repeated names are numbered in row order (name-2, name-3, ...). DIR/atlas.csv has a row per\n"
           "  station: name, lat, lon, each band's farthest reach (km) and covered area (km2), the terrain\n"
           "  notice and the error that stopped the station, if any.\n"
           "  Exit status: 0 every station done; 1 to 100 that many failed, 101 more (listed in atlas.csv and\n"
           "  on standard error); 130 stopped by Ctrl+C or SIGTERM (finished stations have all their files; the\n"
           "  rest are listed as not run); 255 the command line, the stations file or DIR can't be used\n"
           "  (nothing is run) or atlas.csv can't be written.\n"
           "\n"
           "Network, the best-server map of many stations:\n"
           "  kestrova-coverage --network STATIONS.csv --out DIR [options]\n"
           "  --network FILE|-              the stations, as --batch reads them: every station's heat map over one\n"
           "                                grid covering all their discs, per post the strongest level and the\n"
           "                                station giving it (its row number, 1 for the first). DIR gets\n"
           "                                network.tif (band 1 the level in dBm, band 2 the station, 0 where none\n"
           "                                is heard; the names in its metadata), network.kmz (a colour per\n"
           "                                station) and network.csv (each station's served area per band, km2,\n"
           "                                and the area no station reaches). --direction picks the level mapped.\n"
           "  A station that fails is named on standard error and the rest are mapped; the exit status counts\n"
           "  the failed stations as a batch's does.\n";
}

}  // namespace kestrova
