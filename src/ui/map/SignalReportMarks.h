#pragma once

#include "cb/CBPredictionModel.h"
#include "engine/CoverageBand.h"
#include "geodesy/GeoCoordinate.h"
#include "geodesy/UnitSystem.h"
#include "reports/ScoredReport.h"

#include <span>
#include <string>
#include <vector>

namespace kestrova {

// How one signal report shows on the map: a point filled in the band colour of
// what was observed, ringed in the colour of what `model` predicted there, so
// that a mismatch shows at a glance, and the line its hover shows. Plain value.
struct SignalReportMark {
    GeoCoordinate at;
    ColorRGBA fill;
    ColorRGBA ring;
    std::string line;
    bool used = true;  // in the figures; a left-out report shows faded

    friend bool operator==(const SignalReportMark&, const SignalReportMark&) = default;
};

namespace SignalReportMarks {
// Below marginal, or no level: the same grey for what was observed and predicted.
inline constexpr ColorRGBA belowMarginal{0.45, 0.45, 0.45, 1.0};
// A report of "heard" without a level: white, heard at some level.
inline constexpr ColorRGBA heardWithoutLevel{1.0, 1.0, 1.0, 1.0};
}  // namespace SignalReportMarks

// The marks of `reports` for `model`, in their order, lines in `units`. Pure:
// thread-safe.
std::vector<SignalReportMark> signalReportMarks(std::span<const ScoredReport> reports, CBPredictionModel model,
                                                UnitSystem units);

}  // namespace kestrova
