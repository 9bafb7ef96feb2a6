// Reads arbitrary bytes as each antenna pattern format. Reading either fails with
// the pattern file error (one line) or gives a pattern whose planes are whole,
// finite, at most 0 dB and no lower than the floor, with a peak of 0 dB in the
// horizontal plane.
#include "cb/CBPatternFileError.h"
#include "cb/CBPatternFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace {

using kestrova::CBAntennaPattern;

bool wellFormed(const std::vector<double>& plane, std::size_t size) {
    if (plane.size() != size) return false;
    return std::all_of(plane.begin(), plane.end(), [](double gain) {
        return std::isfinite(gain) && gain <= 1e-9 && gain >= CBAntennaPattern::floorDb;
    });
}

void check(const std::function<CBAntennaPattern()>& read) {
    CBAntennaPattern pattern;
    try {
        pattern = read();
    } catch (const kestrova::CBPatternFileError& error) {
        if (std::string_view(error.what()).find('\n') != std::string_view::npos) std::abort();
        return;
    }
    if (!wellFormed(pattern.azimuthDb, CBAntennaPattern::azimuthSteps)) std::abort();
    if (std::fabs(*std::max_element(pattern.azimuthDb.begin(), pattern.azimuthDb.end())) > 1e-9) std::abort();
    if (pattern.hasElevation() && !wellFormed(pattern.elevationDb, CBAntennaPattern::elevationSteps)) std::abort();
    if (!std::isfinite(pattern.fileRotationDegrees) || pattern.fileRotationDegrees < 0.0
        || pattern.fileRotationDegrees >= 360.0) {
        std::abort();
    }
    if (pattern.peakGainDbi && !std::isfinite(*pattern.peakGainDbi)) std::abort();
    for (double degrees : {-725.5, 0.0, 33.3, 359.99}) {
        if (!std::isfinite(pattern.azimuthOffsetDb(degrees))) std::abort();
        if (!std::isfinite(pattern.elevationOffsetDb(degrees / 8.0))) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace kestrova::CBPatternFiles;
    check([&] { return radioMobile(text); });
    check([&] { return planet(text); });
    check([&] { return splat(text); });
    // The same bytes split at the first form feed into a .az and its .el.
    if (const std::size_t split = text.find('\f'); split != std::string_view::npos) {
        check([&] { return splat(text.substr(0, split), text.substr(split + 1)); });
    }
    return 0;
}
