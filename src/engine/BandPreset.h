#pragma once

#include "base/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace kestrova {

// Common radio services with default frequencies. The raw value is the display
// text and the identity. Constant data and pure functions: thread-safe.
enum class BandPreset { vhf2m, uhf70cm, vhfMarine, gmrs, customBand };

template <>
struct RawValueCases<BandPreset> {
    static constexpr std::array cases{BandPreset::vhf2m, BandPreset::uhf70cm, BandPreset::vhfMarine,
                                      BandPreset::gmrs, BandPreset::customBand};
};

std::string_view rawValue(BandPreset preset);
// Absent only for customBand, where the user types a frequency.
std::optional<double> defaultFrequencyMHz(BandPreset preset);
// Only gmrs has a note.
std::optional<std::string_view> note(BandPreset preset);

}  // namespace kestrova
