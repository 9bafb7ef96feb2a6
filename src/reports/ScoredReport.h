#pragma once

#include "reports/ModelLevels.h"
#include "reports/SignalReport.h"

#include <string>

namespace kestrova {

// Reports nearer than this to the station are listed but not scored: every
// model's level there hangs on the last metres of the path.
namespace ReportScoringLimits {
inline constexpr double minimumDistanceMeters = 1000.0;
// A position whose uncertainty exceeds this share of its distance is too coarse
// to score: a locator's square of 4 characters, some 100 km across, at 40 km.
inline constexpr double maximumUncertaintyShare = 0.25;
}  // namespace ReportScoringLimits

// One report beside every model's prediction at its position. Plain value: safe
// to copy between threads.
struct ScoredReport {
    SignalReport report;
    double distanceMeters = 0.0;  // great circle, station to report
    double bearingDegrees = 0.0;  // initial bearing, station to report
    ModelLevels predictedDbm;
    std::string whyNotUsed;  // empty: the report enters the figures

    bool used() const { return whyNotUsed.empty(); }

    friend bool operator==(const ScoredReport&, const ScoredReport&) = default;
};

// Why a report at `distanceMeters` stays out of the figures ("closer than 1
// km", "its locator square (±88.3 km) is too coarse for 40.0 km"), or empty when
// it enters them. Pure: thread-safe.
std::string exclusionReason(const SignalReport& report, double distanceMeters);

}  // namespace kestrova
