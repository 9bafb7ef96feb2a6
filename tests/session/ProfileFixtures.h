#pragma once

#include "cb/CBBands.h"
#include "engine/CoverageResult.h"

#include <chrono>
#include <vector>

namespace kestrova::testing {

inline constexpr std::chrono::sys_seconds fixedSavedAt{std::chrono::seconds{1797403856}};  // 2026-12-16T06:50:56Z

// A hand-made result over the CB bands (stored weakest first, as the calculator
// stores them) with four bearings: marginal reaches 9, 8, 0 and 7 km, good 3, 1,
// 0 and 2 km, strong nowhere.
inline CoverageResult fourBearingCBResult() {
    const auto& bands = CBBands::all();
    CoverageResult result;
    result.siteParameters.location = {36.578581, -118.291995};
    result.siteParameters.maxAnalysisRangeKm = 16.09344;
    result.bands.assign(bands.begin(), bands.end());
    const double marginal[] = {9000.0, 8000.0, 0.0, 7000.0};
    const double good[] = {3000.0, 1000.0, 0.0, 2000.0};
    for (int i = 0; i < 4; ++i) {
        result.bearingSamples.push_back(BearingSample{
            i * 90.0, {{"cb.marginal", marginal[i]}, {"cb.good", good[i]}, {"cb.strong", 0.0}}});
    }
    return result;
}

}  // namespace kestrova::testing
