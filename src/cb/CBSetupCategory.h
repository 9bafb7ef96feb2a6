#pragma once

#include "base/RawValue.h"
#include "geodesy/UnitSystem.h"

#include <array>
#include <string_view>

namespace kestrova {

// The kind of installation. Raw values are the saved form and the identity.
// Constant data and pure functions: thread-safe.
enum class CBSetupCategory { mobile, base };

template <>
struct RawValueCases<CBSetupCategory> {
    static constexpr std::array cases{CBSetupCategory::mobile, CBSetupCategory::base};
};

constexpr std::string_view rawValue(CBSetupCategory category) {
    switch (category) {
    case CBSetupCategory::mobile: return "mobile";
    case CBSetupCategory::base: return "base";
    }
    return {};
}

constexpr std::string_view displayName(CBSetupCategory category) {
    switch (category) {
    case CBSetupCategory::mobile: return "Mobile (vehicle)";
    case CBSetupCategory::base: return "Base station";
    }
    return {};
}

// Height of the antenna's mounting point (its base) above ground: 5 ft on a
// vehicle, 25 ft for a base station.
constexpr double defaultMountHeightMeters(CBSetupCategory category) {
    switch (category) {
    case CBSetupCategory::mobile: return 5.0 * UnitSystems::metersPerFoot;
    case CBSetupCategory::base: return 25.0 * UnitSystems::metersPerFoot;
    }
    return 0.0;
}

constexpr std::string_view mountHeightLabel(CBSetupCategory category) {
    switch (category) {
    case CBSetupCategory::mobile: return "Mount height on vehicle";
    case CBSetupCategory::base: return "Mount height (base of antenna)";
    }
    return {};
}

}  // namespace kestrova
