// Parses arbitrary text as a pasted coordinate line. A parsed coordinate must be
// finite and in range; formatting it and parsing the text again must give it back
// rounded to six decimals, and that text must be stable under another round trip.
#include "geodesy/CoordinateParsing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool inRange(const kestrova::GeoCoordinate& c) {
    return std::abs(c.latitude) <= 90.0 && std::abs(c.longitude) <= 180.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace parsing = kestrova::CoordinateParsing;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parsing::parse(text);
    if (!parsed) return 0;
    if (!inRange(*parsed)) std::abort();

    const std::string line = parsing::format(*parsed);
    const auto reparsed = parsing::parse(line);
    if (!reparsed) std::abort();
    // "%.6f" rounds to the nearest millionth; the text read back is within half of one.
    constexpr double halfMillionth = 0.5e-6 + 1e-12;
    if (std::abs(reparsed->latitude - parsed->latitude) > halfMillionth ||
        std::abs(reparsed->longitude - parsed->longitude) > halfMillionth) {
        std::abort();
    }
    if (parsing::format(*reparsed) != line) std::abort();
    return 0;
}
