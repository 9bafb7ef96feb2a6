#pragma once

#include "base/RawValue.h"

#include <array>
#include <string_view>

namespace kestrova {

// Which of an antenna's gain figures is used. Raw values are the saved form and
// the identity. Constant data and pure functions: thread-safe.
enum class CBGainBasis { realisticEstimate, manufacturerClaim };

template <>
struct RawValueCases<CBGainBasis> {
    static constexpr std::array cases{CBGainBasis::realisticEstimate, CBGainBasis::manufacturerClaim};
};

constexpr std::string_view rawValue(CBGainBasis basis) {
    switch (basis) {
    case CBGainBasis::realisticEstimate: return "realisticEstimate";
    case CBGainBasis::manufacturerClaim: return "manufacturerClaim";
    }
    return {};
}

constexpr std::string_view displayName(CBGainBasis basis) {
    switch (basis) {
    case CBGainBasis::realisticEstimate: return "Realistic estimate";
    case CBGainBasis::manufacturerClaim: return "Manufacturer claim (where published)";
    }
    return {};
}

}  // namespace kestrova
