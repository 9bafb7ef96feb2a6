#include "session/BatchStations.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace kestrova {

namespace {

// The columns that set a station option: the option's name without "--", "-" as "_".
constexpr std::array<std::string_view, 29> optionColumns{
    "lat",        "lon",          "category",        "antenna",         "custom_length_m", "custom_gain_dbi",
    "gain_basis", "mount_height_m", "power_mode",    "power_w",         "channel",         "radius_km",
    "rx_height_m", "rx_gain_dbi", "rx_polarization", "dipole_axis_deg", "units",           "callsign",
    "notes",      "profile",      "model",           "ground",          "climate",         "band_plan",
    "pattern_file", "beam_heading", "reports", "rx_power_mode", "rx_power_w"};

std::string optionOf(std::string_view column) {
    std::string option = "--" + std::string(column);
    std::replace(option.begin(), option.end(), '_', '-');
    return option;
}

// A header cell as the message shows it: at most 40 bytes.
std::string shown(const std::string& cell) { return "\"" + (cell.size() > 40 ? cell.substr(0, 40) + "..." : cell) + "\""; }

struct Header {
    std::size_t nameColumn = 0;
    std::vector<std::optional<std::string>> options;  // per column: the option it sets; none for "name"
    bool hasProfile = false;
};

Header readHeader(const CsvText::Record& record) {
    Header header;
    std::vector<std::string> seen;
    bool hasName = false, hasLat = false, hasLon = false;
    for (std::size_t c = 0; c < record.fields.size(); ++c) {
        const std::string column = lowerAscii(record.fields[c]);
        if (column.empty()) throw StationsFileError("column " + std::to_string(c + 1) + " of the header has no name");
        if (std::find(seen.begin(), seen.end(), column) != seen.end()) {
            throw StationsFileError("the header names the column " + shown(column) + " twice");
        }
        seen.push_back(column);
        if (column == "name") {
            hasName = true;
            header.nameColumn = c;
            header.options.emplace_back();
            continue;
        }
        if (std::find(optionColumns.begin(), optionColumns.end(), column) == optionColumns.end()) {
            throw StationsFileError("unknown column " + shown(record.fields[c]) +
                                    " in the header (see kestrova-coverage --help for the columns)");
        }
        hasLat = hasLat || column == "lat";
        hasLon = hasLon || column == "lon";
        header.hasProfile = header.hasProfile || column == "profile";
        header.options.push_back(optionOf(column));
    }
    if (!hasName || !((hasLat && hasLon) || header.hasProfile)) {
        throw StationsFileError("the header needs the columns name, lat and lon (or profile)");
    }
    return header;
}

BatchStation station(const Header& header, const CsvText::Record& record, bool commandLineProfile) {
    BatchStation out;
    out.line = record.line;
    if (header.nameColumn < record.fields.size()) out.name = record.fields[header.nameColumn];
    if (record.fields.size() != header.options.size()) {
        const std::size_t count = record.fields.size();
        out.error = "the row has " + std::to_string(count) + (count == 1 ? " field" : " fields") +
                    " and the header " + std::to_string(header.options.size());
        return out;
    }
    bool lat = false, lon = false, profile = commandLineProfile;
    for (std::size_t c = 0; c < record.fields.size(); ++c) {
        if (!header.options[c] || record.fields[c].empty()) continue;
        lat = lat || *header.options[c] == "--lat";
        lon = lon || *header.options[c] == "--lon";
        profile = profile || *header.options[c] == "--profile";
        out.arguments.push_back(*header.options[c]);
        out.arguments.push_back(record.fields[c]);
    }
    if (!(lat && lon) && !profile) out.error = "no location: lat or lon is empty and no profile gives one";
    return out;
}

}  // namespace

std::vector<BatchStation> batchStations(const std::vector<CsvText::Record>& records, bool commandLineProfile) {
    if (records.empty()) throw StationsFileError("the stations file is empty: it needs a header row, then a row per station");
    const Header header = readHeader(records.front());
    std::vector<BatchStation> stations;
    stations.reserve(records.size() - 1);
    for (std::size_t r = 1; r < records.size(); ++r) stations.push_back(station(header, records[r], commandLineProfile));
    return stations;
}

}  // namespace kestrova
