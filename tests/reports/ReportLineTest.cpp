#include "reports/ReportLine.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

ScoredReport report(std::optional<double> observed, std::optional<bool> heard, std::optional<double> itmLevel,
                    std::string whyNotUsed = {}) {
    ScoredReport scored;
    scored.report.observedDbm = observed;
    scored.report.heard = heard;
    scored.distanceMeters = 11'240.0;
    scored.predictedDbm[modelIndex(CBPredictionModel::longleyRice)] = itmLevel;
    scored.whyNotUsed = std::move(whyNotUsed);
    return scored;
}

TEST(ReportLine, WhatWasObservedWhatTheModelPredictedAndHowFar) {
    const struct {
        ScoredReport report;
        UnitSystem units;
        const char* line;
    } cases[] = {
        {report(-85.0, std::nullopt, -82.44), UnitSystem::metric,
         "S7 observed \u00b7 -82.4 dBm predicted (Longley\u2013Rice) \u00b7 11.2 km"},
        {report(-63.0, true, -82.44), UnitSystem::imperial,
         "S9+10 dB observed \u00b7 -82.4 dBm predicted (Longley\u2013Rice) \u00b7 7.0 mi"},
        {report(std::nullopt, false, std::nullopt), UnitSystem::metric,
         "not heard \u00b7 no level predicted (Longley\u2013Rice) \u00b7 11.2 km"},
        {report(std::nullopt, true, -100.0, "closer than 1 km"), UnitSystem::metric,
         "heard \u00b7 -100.0 dBm predicted (Longley\u2013Rice) \u00b7 11.2 km \u00b7 left out: closer than 1 km"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reportLine(c.report, CBPredictionModel::longleyRice, c.units), c.line);
    }
    EXPECT_EQ(shortModelName(CBPredictionModel::cbLineOfSight), "CB line of sight");
}

}  // namespace
}  // namespace kestrova
