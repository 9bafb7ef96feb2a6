#include "CoverageOptions.h"

#include "cb/CBAntennaCatalog.h"
#include "engine/RawValue.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrova {

namespace {

using Parsed = std::variant<CoverageOptions, UsageError>;
// Stores the value of one option, or returns the complaint about it.
using Setter = std::function<std::optional<std::string>(CoverageOptions&, const std::string& value)>;

struct ValueOption {
    std::string_view name;
    Setter set;
};

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::optional<double> finiteNumber(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

Setter number(std::optional<double> StationOptions::* field) {
    return [field](CoverageOptions& options, const std::string& value) -> std::optional<std::string> {
        const auto parsed = finiteNumber(value);
        if (!parsed) return "needs a number, not " + inQuotes(value);
        options.station.*field = parsed;
        return std::nullopt;
    };
}

Setter text(std::optional<std::string> StationOptions::* field) {
    return [field](CoverageOptions& options, const std::string& value) -> std::optional<std::string> {
        options.station.*field = value;
        return std::nullopt;
    };
}

Setter path(std::optional<std::filesystem::path> CoverageOptions::* field) {
    return [field](CoverageOptions& options, const std::string& value) -> std::optional<std::string> {
        if (value.empty()) return "needs a file name";
        options.*field = std::filesystem::path(value);
        return std::nullopt;
    };
}

std::string choices(const std::vector<std::string_view>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += i + 1 == names.size() ? " or " : ", ";
        joined += names[i];
    }
    return joined;
}

template <typename E>
Setter enumeration(std::optional<E> StationOptions::* field) {
    return [field](CoverageOptions& options, const std::string& value) -> std::optional<std::string> {
        std::vector<std::string_view> names;
        for (E candidate : allCases<E>()) names.push_back(rawValue(candidate));
        const auto parsed = fromRawValue<E>(value);
        if (!parsed) return "must be " + choices(names) + ", not " + inQuotes(value);
        options.station.*field = *parsed;
        return std::nullopt;
    };
}

std::optional<std::string> setUnits(CoverageOptions& options, const std::string& value) {
    if (value == "imperial") {
        options.station.unitSystem = UnitSystem::imperial;
    } else if (value == "metric") {
        options.station.unitSystem = UnitSystem::metric;
    } else {
        return "must be imperial or metric, not " + inQuotes(value);
    }
    return std::nullopt;
}

std::optional<std::string> setAntenna(CoverageOptions& options, const std::string& value) {
    if (value != CBStation::customAntennaID && !CBAntennaCatalog::antenna(value)) {
        std::vector<std::string_view> ids;
        for (const CBAntenna& antenna : CBAntennaCatalog::all()) ids.push_back(antenna.id);
        ids.push_back(CBStation::customAntennaID);
        return "must be " + choices(ids) + ", not " + inQuotes(value);
    }
    options.station.antennaID = value;
    return std::nullopt;
}

std::optional<std::string> setChannel(CoverageOptions& options, const std::string& value) {
    std::int64_t channel = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, channel);
    if (value.empty() || error != std::errc() || stop != end) return "needs a whole number, not " + inQuotes(value);
    options.station.channelNumber = channel;
    return std::nullopt;
}

std::optional<std::string> setTileServer(CoverageOptions& options, const std::string& value) {
    const bool web = value.starts_with("http://") || value.starts_with("https://");
    const auto host = value.find("://") + 3;
    if (!web || host >= value.size() || value[host] == '/') {
        return "needs an http:// or https:// URL, not " + inQuotes(value);
    }
    if (value.find_first_of(" \t\r\n") != std::string::npos) return "must not contain blanks: " + inQuotes(value);
    options.tileServerURL = value.ends_with('/') ? value : value + "/";
    return std::nullopt;
}

std::vector<ValueOption> valueOptions() {
    return {
        {"--lat", text(&StationOptions::latitudeText)},
        {"--lon", text(&StationOptions::longitudeText)},
        {"--coordinates", text(&StationOptions::coordinatesText)},
        {"--category", enumeration(&StationOptions::category)},
        {"--antenna", setAntenna},
        {"--custom-length-m", number(&StationOptions::customLengthMeters)},
        {"--custom-gain-dbi", number(&StationOptions::customGainDbi)},
        {"--gain-basis", enumeration(&StationOptions::gainBasis)},
        {"--mount-height-m", number(&StationOptions::mountHeightMeters)},
        {"--power-mode", enumeration(&StationOptions::powerMode)},
        {"--power-w", number(&StationOptions::powerWatts)},
        {"--channel", setChannel},
        {"--radius-km", number(&StationOptions::maxRangeKm)},
        {"--rx-height-m", number(&StationOptions::receiverHeightMeters)},
        {"--rx-gain-dbi", number(&StationOptions::receiverGainDbi)},
        {"--rx-polarization", enumeration(&StationOptions::receiverPolarization)},
        {"--dipole-axis-deg", number(&StationOptions::dipoleAxisBearingDegrees)},
        {"--units", setUnits},
        {"--callsign", text(&StationOptions::callsign)},
        {"--notes", text(&StationOptions::notes)},
        {"--profile", path(&CoverageOptions::profileFile)},
        {"--save-profile", path(&CoverageOptions::saveProfileFile)},
        {"--geojson", path(&CoverageOptions::geojsonFile)},
        {"--kml", path(&CoverageOptions::kmlFile)},
        {"--csv", path(&CoverageOptions::csvFile)},
        {"--tile-server", setTileServer},
        {"--cache-dir", path(&CoverageOptions::cacheDirectory)},
    };
}

UsageError usage(std::string problem) {
    return UsageError{"kestrova-coverage: " + std::move(problem) + " (see kestrova-coverage --help)"};
}

}  // namespace

Parsed parseCoverageOptions(std::span<const std::string> arguments) {
    CoverageOptions options;
    const std::vector<ValueOption> table = valueOptions();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        const auto equals = argument.find('=');
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : table) {
            if (candidate.name == name) option = &candidate;
        }
        if (!option) {
            if (!argument.starts_with("-")) return usage("unexpected argument " + inQuotes(argument));
            return usage("unknown option " + inQuotes(name));
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return usage(std::string(name) + " needs a value");
        }
        if (auto complaint = option->set(options, value)) {
            return usage(std::string(name) + " " + *complaint);
        }
    }
    const auto& station = options.station;
    if (station.coordinatesText && (station.latitudeText || station.longitudeText)) {
        return usage("--coordinates can't be combined with --lat or --lon");
    }
    // Two outputs into one file would leave only the last of them.
    const std::pair<std::string_view, const std::optional<std::filesystem::path>*> outputs[] = {
        {"--save-profile", &options.saveProfileFile},
        {"--geojson", &options.geojsonFile},
        {"--kml", &options.kmlFile},
        {"--csv", &options.csvFile},
    };
    for (std::size_t a = 0; a < std::size(outputs); ++a) {
        for (std::size_t b = a + 1; b < std::size(outputs); ++b) {
            const auto& first = *outputs[a].second;
            const auto& second = *outputs[b].second;
            if (first && second && first->lexically_normal() == second->lexically_normal()) {
                return usage(std::string(outputs[a].first) + " and " + std::string(outputs[b].first) +
                             " name the same file");
            }
        }
    }
    return options;
}

std::string coverageUsageText() {
    return R"(Usage: kestrova-coverage [OPTION]...
Estimates how far a CB (27 MHz) station is heard on 72 bearings over SRTM
terrain and prints the results summary. Every station option defaults to the
application's default station; --profile loads a saved station first, and the
options given then override it.

Station:
  --lat DEG, --lon DEG          station latitude and longitude, decimal degrees
  --coordinates "LAT, LON"      both at once, as pasted into the window
  --category mobile|base        installation (base: first base antenna, 25 ft mount)
  --antenna ID|custom           whip107, firestik3, firestik4, firestik5,
                                wilson2000, antron99, verticalDipole,
                                horizontalDipole or custom
  --custom-length-m M           length of the custom antenna
  --custom-gain-dbi DBI         gain of the custom antenna
  --gain-basis realisticEstimate|manufacturerClaim
  --mount-height-m M            antenna base height above ground
  --power-mode amCarrier|ssbPEP|custom   (sets its default watts)
  --power-w W                   transmit power (capped at 1000 W)
  --channel N                   CB channel 1-40 (others use channel 19)
  --radius-km KM                analysis radius
  --rx-height-m M               receiving antenna height above ground
  --rx-gain-dbi DBI             receiving antenna gain
  --rx-polarization vertical|horizontal
  --dipole-axis-deg DEG         bearing of a horizontal dipole's wire
  --units imperial|metric       units of the summary
  --callsign TEXT, --notes TEXT shown in the summary

Files (each written whole under a temporary name, then renamed):
  --profile FILE                load a saved station profile first
  --save-profile FILE           save the station and its band metrics
  --geojson FILE                coverage wedges and the station as GeoJSON
  --kml FILE                    the same wedges as KML, for Google Earth
  --csv FILE                    one row per bearing, boundary metres per band

Terrain:
  --tile-server URL             base URL of the SRTM tile server
  --cache-dir DIR               tile cache folder

Other:
  --quiet                       no progress bar on a terminal
  --help, --version

Exit status: 0 done, 1 calculation or output failed, 2 invalid input.
)";
}

}  // namespace kestrova
