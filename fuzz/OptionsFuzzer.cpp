// Reads arbitrary bytes as a kestrova-coverage command line, one argument per
// NUL-separated piece. Parsing either refuses with a usage message or gives
// options whose numbers are finite and whose tile server URL is http(s) and ends
// in "/"; since a repeated option keeps its last value, an accepted command line
// given twice in a row must parse to the same options.
#include "CoverageOptions.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

bool finiteWhereGiven(const std::optional<double>& number) { return !number || std::isfinite(*number); }

bool numbersFinite(const kestrova::StationOptions& s) {
    return finiteWhereGiven(s.customLengthMeters) && finiteWhereGiven(s.customGainDbi) &&
           finiteWhereGiven(s.mountHeightMeters) && finiteWhereGiven(s.powerWatts) && finiteWhereGiven(s.maxRangeKm) &&
           finiteWhereGiven(s.receiverHeightMeters) && finiteWhereGiven(s.receiverGainDbi) &&
           finiteWhereGiven(s.dipoleAxisBearingDegrees);
}

bool usableTileServer(const std::optional<std::string>& url) {
    return !url || ((url->starts_with("http://") || url->starts_with("https://")) && url->ends_with('/'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) arguments.emplace_back();
        else arguments.back().push_back(static_cast<char>(data[i]));
    }
    if (size == 0) arguments.clear();

    const auto parsed = kestrova::parseCoverageOptions(arguments);
    if (const auto* refused = std::get_if<kestrova::UsageError>(&parsed)) {
        if (refused->message.empty()) std::abort();
        return 0;
    }
    const auto& options = std::get<kestrova::CoverageOptions>(parsed);
    if (!numbersFinite(options.station) || !usableTileServer(options.tileServerURL)) std::abort();

    std::vector<std::string> twice = arguments;
    twice.insert(twice.end(), arguments.begin(), arguments.end());
    const auto again = kestrova::parseCoverageOptions(twice);
    if (!std::holds_alternative<kestrova::CoverageOptions>(again) ||
        !(std::get<kestrova::CoverageOptions>(again) == options)) {
        std::abort();
    }
    return 0;
}
