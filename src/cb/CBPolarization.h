#pragma once

#include "base/RawValue.h"

#include <array>
#include <string_view>

namespace kestrova {

// The plane of the electric field. Raw values are the saved form and the
// identity. Constant data and pure functions: thread-safe.
enum class CBPolarization { vertical, horizontal };

template <>
struct RawValueCases<CBPolarization> {
    static constexpr std::array cases{CBPolarization::vertical, CBPolarization::horizontal};
};

namespace CBPolarizations {
// Charged when the transmitting and receiving polarizations differ.
inline constexpr double crossPolarizationLossDb = 20.0;
}  // namespace CBPolarizations

constexpr std::string_view rawValue(CBPolarization polarization) {
    switch (polarization) {
    case CBPolarization::vertical: return "vertical";
    case CBPolarization::horizontal: return "horizontal";
    }
    return {};
}

constexpr std::string_view displayName(CBPolarization polarization) {
    switch (polarization) {
    case CBPolarization::vertical: return "Vertical (typical mobile whip)";
    case CBPolarization::horizontal: return "Horizontal";
    }
    return {};
}

}  // namespace kestrova
