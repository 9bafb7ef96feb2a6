#pragma once

#include "reports/ReportFile.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

// What every report reader promises of any text, checked by the fuzz targets:
// a refusal is a ReportFileError, the kept reports and named problems stay within
// their bounds, and each report has a position in range and a reading.
namespace kestrova::fuzz {

inline void checkReports(std::string_view text, const char* name) {
    ReportFile file;
    try {
        file = readReports(text, name, {"APP_KST_SIGNAL"});
    } catch (const ReportFileError&) {
        return;
    }
    if (file.reports.size() > ReportFileLimits::maximumReports) std::abort();
    if (file.problems.size() > ReportFileLimits::maximumNamedProblems) std::abort();
    if (file.problems.size() > file.problemCount) std::abort();
    for (const SignalReport& report : file.reports) {
        if (!isWithinRange(report.position)) std::abort();
        if (!report.observedDbm && !report.heard) std::abort();
        if (report.observedDbm && !std::isfinite(*report.observedDbm)) std::abort();
        if (!(report.positionUncertaintyMeters >= 0.0)) std::abort();
    }
    if (reportFileSummary(file).empty()) std::abort();
}

}  // namespace kestrova::fuzz
