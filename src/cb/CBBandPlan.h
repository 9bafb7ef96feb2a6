#pragma once

#include "base/RawValue.h"

#include <array>
#include <string_view>

namespace kestrova {

// The regional channel plan and power rules a station keeps to. Raw values are
// the saved form, the command's names and the identity; `us` is the default.
// Constant data and pure functions: thread-safe.
enum class CBBandPlan { us, cept, de80, uk, pl, au };

template <>
struct RawValueCases<CBBandPlan> {
    static constexpr std::array cases{CBBandPlan::us, CBBandPlan::cept, CBBandPlan::de80,
                                      CBBandPlan::uk, CBBandPlan::pl,   CBBandPlan::au};
};

constexpr std::string_view rawValue(CBBandPlan plan) {
    switch (plan) {
    case CBBandPlan::us: return "us";
    case CBBandPlan::cept: return "cept";
    case CBBandPlan::de80: return "de80";
    case CBBandPlan::uk: return "uk";
    case CBBandPlan::pl: return "pl";
    case CBBandPlan::au: return "au";
    }
    return {};
}

constexpr std::string_view displayName(CBBandPlan plan) {
    switch (plan) {
    case CBBandPlan::us: return "US (FCC)";
    case CBBandPlan::cept: return "Europe (CEPT)";
    case CBBandPlan::de80: return "Germany (80 channels)";
    case CBBandPlan::uk: return "United Kingdom (27/81 + CEPT)";
    case CBBandPlan::pl: return "Poland";
    case CBBandPlan::au: return "Australia (HF CB)";
    }
    return {};
}

}  // namespace kestrova
