#pragma once

#include "cb/CBBandPlan.h"
#include "cb/CBEmission.h"

#include <array>
#include <cstdint>
#include <string_view>

// Every band plan as one table of data: its channels, the emissions each allows
// and the power limits. Constant data: thread-safe.
namespace kestrova::CBBandPlanTable {

// Consecutive channel numbers of one set. Each channel's carrier is either the US
// channel of the same number shifted by `hz` (`usFrequencies`), or `hz` plus
// `stepHz` for each number above `first`. Frequencies are whole hertz so that
// every MHz value is the nearest double to its decimal.
struct ChannelRun {
    std::string_view set;  // the set's name in a plan of two ("UK", "CEPT"), else empty
    std::int64_t first = 0;
    std::int64_t last = 0;
    bool usFrequencies = true;
    std::int64_t hz = 0;
    std::int64_t stepHz = 0;
    CBEmission::Mask emissions = CBEmission::all;
};

// A channel the plan sets aside for one use, and the emissions allowed on it.
struct ChannelUse {
    std::int64_t number = 0;  // in the plan's first set
    std::string_view use;     // "emergency", "AM calling"
    CBEmission::Mask emissions = CBEmission::all;
};

struct Plan {
    CBBandPlan plan;
    // The rule's name in the power notices: "... the CEPT CB limit of 4 W (AM/FM)."
    std::string_view ruleName;
    // False for the FCC's own notice, which names the power type's unit instead.
    bool limitNamesEmissions = true;
    double carrierLimitWatts = 4.0;  // AM and FM
    double ssbLimitWatts = 12.0;     // peak envelope power
    // In the pickers' order; runs with `first` 0 are unused.
    std::array<ChannelRun, 2> runs;
    std::array<ChannelUse, 3> uses;  // entries with `number` 0 are unused
};

using CBEmission::all;
using CBEmission::am;
using CBEmission::fm;
using CBEmission::ssb;

inline constexpr std::array<Plan, 6> plans{{
    {CBBandPlan::us, "FCC Part 95", false, 4.0, 12.0, {{{"", 1, 40, true, 0, 0, all}}}, {}},
    {CBBandPlan::cept, "CEPT", true, 4.0, 12.0, {{{"", 1, 40, true, 0, 0, all}}}, {}},
    // Channels 41-80 lie below channel 1, at 26.565 MHz and up, for FM alone.
    {CBBandPlan::de80, "German", true, 4.0, 12.0,
     {{{"", 1, 40, true, 0, 0, all}, {"", 41, 80, false, 26'565'000, 10'000, fm}}}, {}},
    // UK 27/81 (FM only) first, then the CEPT 40.
    {CBBandPlan::uk, "UK", true, 4.0, 12.0,
     {{{"UK", 1, 40, false, 27'601'250, 10'000, fm}, {"CEPT", 1, 40, true, 0, 0, all}}}, {}},
    // The CEPT 40, each 5 kHz lower.
    {CBBandPlan::pl, "Polish", true, 4.0, 12.0, {{{"", 1, 40, true, -5'000, 0, all}}}, {}},
    {CBBandPlan::au, "Australian", true, 4.0, 12.0, {{{"", 1, 40, true, 0, 0, am | ssb}}},
     {{{9, "emergency", am | ssb}, {11, "AM calling", am}, {16, "SSB calling", ssb}}}},
}};

}  // namespace kestrova::CBBandPlanTable
