#include "session/CBPatternFileReading.h"

#include "cb/CBPatternFileError.h"
#include "cb/CBPatternFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace kestrova::CBPatternFileReading {

namespace {

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The file's text, or the reason it can't be had; never more than maxFileBytes.
std::string contents(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw CBPatternFileError("not found, or not a file");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw CBPatternFileError("can't be read (" + error.message() + ")");
    if (size > maxFileBytes) {
        throw CBPatternFileError("is " + std::to_string(size / 1024) + " KiB, far larger than a pattern file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CBPatternFileError("can't be opened");
    std::string text(static_cast<std::size_t>(maxFileBytes) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxFileBytes) throw CBPatternFileError("grew past the largest a pattern file may be");
    if (text.find('\0') != std::string::npos) throw CBPatternFileError("holds binary data, not text");
    return text;
}

CBAntennaPattern parsed(const std::filesystem::path& file) {
    const std::string extension = lowered(file.extension().string());
    if (extension == ".ant") return CBPatternFiles::radioMobile(contents(file));
    if (extension == ".msi" || extension == ".pln") return CBPatternFiles::planet(contents(file));
    if (extension == ".az") {
        const std::string azimuth = contents(file);
        std::optional<std::string> elevation;
        for (const char* name : {".el", ".EL"}) {
            std::filesystem::path beside = file;
            beside.replace_extension(name);
            std::error_code error;
            if (std::filesystem::exists(beside, error)) {
                try {
                    elevation = contents(beside);
                } catch (const CBPatternFileError& reason) {
                    throw CBPatternFileError("elevation file " + beside.filename().string() + " " + reason.what());
                }
                break;
            }
        }
        return CBPatternFiles::splat(azimuth, elevation);
    }
    throw CBPatternFileError("is not a pattern file (.az, .ant, .msi or .pln)");
}

}  // namespace

CBAntennaPattern read(const std::filesystem::path& file) {
    try {
        return parsed(file);
    } catch (const CBPatternFileError& reason) {
        std::string line = "Pattern file " + file.filename().string() + ": " + reason.what();
        // One line, whatever a reason quoted from the file held.
        std::replace_if(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
        throw CBPatternFileError(line);
    }
}

std::optional<std::string> readStationPattern(CBStation& station) {
    station.customPattern.reset();
    if (station.patternFile.empty() || station.selectedAntennaID != CBStation::customAntennaID) return std::nullopt;
    try {
        station.customPattern = read(station.patternFile);
    } catch (const CBPatternFileError& error) {
        return std::string(error.what()) + ". The antenna is used without its pattern, in every direction alike.";
    }
    return std::nullopt;
}

std::optional<std::string> choosePatternFile(CBStation& station, const std::filesystem::path& file) {
    CBAntennaPattern pattern;
    try {
        pattern = read(file);
    } catch (const CBPatternFileError& error) {
        return std::string(error.what());
    }
    station.selectedAntennaID = std::string(CBStation::customAntennaID);
    station.takePattern(file.string(), std::move(pattern));
    return std::nullopt;
}

}  // namespace kestrova::CBPatternFileReading
