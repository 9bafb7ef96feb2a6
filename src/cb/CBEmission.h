#pragma once

#include "cb/CBPowerMode.h"

#include <string>
#include <string_view>

// The kinds of emission a band plan allows, as bits of one mask. Constants and
// pure functions: thread-safe.
namespace kestrova::CBEmission {

using Mask = unsigned;

inline constexpr Mask am = 1u << 0;
inline constexpr Mask fm = 1u << 1;
inline constexpr Mask ssb = 1u << 2;
inline constexpr Mask all = am | fm | ssb;

// The emissions a power type stands for: AM and FM for the carrier power, SSB
// for the peak envelope power, none for custom.
constexpr Mask ofPowerMode(CBPowerMode mode) {
    switch (mode) {
    case CBPowerMode::amCarrier: return am | fm;
    case CBPowerMode::ssbPEP: return ssb;
    case CBPowerMode::custom: return 0;
    }
    return 0;
}

constexpr int count(Mask mask) {
    return ((mask & am) ? 1 : 0) + ((mask & fm) ? 1 : 0) + ((mask & ssb) ? 1 : 0);
}

// The names in the order AM, FM, SSB joined by `separator`: "AM/FM", "AM and SSB".
inline std::string names(Mask mask, std::string_view separator) {
    std::string text;
    for (const auto& [bit, name] : {std::pair{am, "AM"}, std::pair{fm, "FM"}, std::pair{ssb, "SSB"}}) {
        if (!(mask & bit)) continue;
        if (!text.empty()) text += separator;
        text += name;
    }
    return text;
}

}  // namespace kestrova::CBEmission
