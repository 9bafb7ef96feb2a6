#pragma once

#include "base/RawValue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// How the entered transmit power is to be read. Raw values are the saved form
// and the identity. Constant data and pure functions: thread-safe.
enum class CBPowerMode { amCarrier, ssbPEP, custom };

template <>
struct RawValueCases<CBPowerMode> {
    static constexpr std::array cases{CBPowerMode::amCarrier, CBPowerMode::ssbPEP, CBPowerMode::custom};
};

constexpr std::string_view rawValue(CBPowerMode mode) {
    switch (mode) {
    case CBPowerMode::amCarrier: return "amCarrier";
    case CBPowerMode::ssbPEP: return "ssbPEP";
    case CBPowerMode::custom: return "custom";
    }
    return {};
}

constexpr std::string_view displayName(CBPowerMode mode) {
    switch (mode) {
    case CBPowerMode::amCarrier: return "AM / FM carrier power";
    case CBPowerMode::ssbPEP: return "SSB peak envelope power (PEP)";
    case CBPowerMode::custom: return "Custom";
    }
    return {};
}

constexpr std::string_view unitLabel(CBPowerMode mode) {
    switch (mode) {
    case CBPowerMode::amCarrier: return "W carrier";
    case CBPowerMode::ssbPEP: return "W PEP";
    case CBPowerMode::custom: return "W";
    }
    return {};
}

// The US FCC Part 95 limit; `custom` has none.
constexpr std::optional<double> fccLimitWatts(CBPowerMode mode) {
    switch (mode) {
    case CBPowerMode::amCarrier: return 4.0;
    case CBPowerMode::ssbPEP: return 12.0;
    case CBPowerMode::custom: return std::nullopt;
    }
    return std::nullopt;
}

constexpr double defaultWatts(CBPowerMode mode) {
    switch (mode) {
    case CBPowerMode::amCarrier: return 4.0;
    case CBPowerMode::ssbPEP: return 12.0;
    case CBPowerMode::custom: return 4.0;
    }
    return 4.0;
}

// "5 W is above the FCC Part 95 CB limit of 4 W carrier." when `watts` exceeds
// the mode's limit; nothing at or below it, and never for `custom`.
std::optional<std::string> limitWarning(CBPowerMode mode, double watts);

}  // namespace kestrova
