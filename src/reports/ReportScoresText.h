#pragma once

#include "reports/ModelScore.h"
#include "reports/ReportFile.h"

#include <span>
#include <string>

// The reports' verdict in words, for the command's output. Pure functions that
// never depend on the process locale: thread-safe.
namespace kestrova::ReportScoresText {

// A difference in dB with its sign and one decimal ("+5.0", "-3.2", "+0.0"), or
// "n/a" for NaN.
std::string signedDb(double db);

// "Signal reports: " and the file's summary (reportFileSummary), then the
// reports left out of the figures and why (the first 20 named), the table of
// every model's figures, one row per model named by its command name, and the
// best-fitting model; each line ends with '\n'.
std::string table(const ReportFile& file, std::span<const ScoredReport> reports, std::span<const ModelScore> scores);

}  // namespace kestrova::ReportScoresText
