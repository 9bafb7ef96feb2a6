// Reads arbitrary bytes as a station profile file. Reading either fails with the
// profile error or gives a profile; a profile that was read must save again
// (unless it holds a number too large to be finite), and the saved file must read
// back to the same profile and save to the same text.
#include "session/CBProfile.h"
#include "session/CBProfileError.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool holdsNonFiniteNumber(const kestrova::CBProfile& p) {
    const double numbers[] = {p.latitude,          p.longitude,    p.customLengthMeters,   p.customGainDbi,
                              p.mountHeightMeters, p.powerWatts,   p.maxRangeKm,           p.receiverHeightMeters,
                              p.receiverGainDbi,   p.dipoleAxisBearingDegrees.value_or(0.0)};
    for (const double number : numbers) {
        if (!std::isfinite(number)) return true;
    }
    for (const auto& metric : p.bandMetrics.value_or(std::vector<kestrova::CBProfile::BandMetric>{})) {
        if (!std::isfinite(metric.maxRangeKm) || !std::isfinite(metric.averageRangeKm)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kestrova::CBProfile profile;
    try {
        profile = kestrova::CBProfile::decoded(text);
    } catch (const kestrova::CBProfileError&) {
        return 0;
    }
    std::string saved;
    try {
        saved = profile.encoded();
    } catch (const kestrova::CBProfileError&) {
        if (!holdsNonFiniteNumber(profile)) std::abort();
        return 0;
    }
    const kestrova::CBProfile reread = kestrova::CBProfile::decoded(saved);
    if (!(reread == profile)) std::abort();
    if (reread.encoded() != saved) std::abort();
    return 0;
}
