#include "BatchFiles.h"

#include "session/BatchStations.h"
#include "StationFileNames.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <system_error>

namespace kestrova::BatchFiles {

namespace {

// Reads `in` to its end, refusing more than maxStationsBytes.
std::string readAll(std::istream& in, const std::string& shownAs) {
    std::string text;
    char chunk[64 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxStationsBytes) {
            throw StationsFileError("Couldn't read the stations file " + shownAs + ": it is larger than " +
                                    std::to_string(maxStationsBytes / (1024 * 1024)) + " MiB");
        }
    }
    if (in.bad()) throw StationsFileError("Couldn't read the stations file " + shownAs + ": reading failed");
    return text;
}

}  // namespace

std::string readStations(const std::string& file, std::istream* standardInput) {
    if (file == "-") return standardInput ? readAll(*standardInput, "(standard input)") : std::string();
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        throw StationsFileError("Couldn't read the stations file " + file + ": it is a folder");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw StationsFileError("Couldn't read the stations file " + file + ": " +
                                std::generic_category().message(errno));
    }
    return readAll(in, file);
}

void prepareFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
    if (!error && ::access(folder.c_str(), W_OK | X_OK) != 0) error = std::error_code(errno, std::generic_category());
    if (error) {
        throw std::runtime_error("Couldn't use " + folder.string() + " as the output folder: " + error.message());
    }
}

std::vector<std::string> patterns(const BatchFilePatterns& asked) {
    std::vector<std::string> out{BatchCommandOptions::summaryPattern};
    for (const auto* pattern : {&asked.saveProfile, &asked.geoJSON, &asked.kml, &asked.csv, &asked.relief,
                                &asked.raster, &asked.rasterKmz}) {
        if (*pattern) out.push_back(**pattern);
    }
    return out;
}

CoverageCommandOptions withFiles(CoverageCommandOptions options, const BatchFilePatterns& asked,
                                 const std::filesystem::path& folder, const std::string& stem) {
    const auto file = [&](const std::optional<std::string>& pattern) -> std::optional<std::filesystem::path> {
        if (!pattern) return std::nullopt;
        return folder / StationFileNames::expand(*pattern, stem);
    };
    options.saveProfileFile = file(asked.saveProfile);
    options.geoJSONFile = file(asked.geoJSON);
    options.kmlFile = file(asked.kml);
    options.csvFile = file(asked.csv);
    options.reliefFile = file(asked.relief);
    options.rasterFile = file(asked.raster);
    options.rasterKmzFile = file(asked.rasterKmz);
    return options;
}

bool namesProfile(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--profile" || argument.starts_with("--profile=")) return true;
        if (argument.find('=') == std::string::npos && optionTakesValue(argument)) ++i;
    }
    return false;
}

}  // namespace kestrova::BatchFiles
