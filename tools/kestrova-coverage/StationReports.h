#pragma once

#include "cb/CBSetup.h"
#include "engine/ElevationProviding.h"
#include "engine/SiteParameters.h"
#include "reports/ReportFile.h"
#include "reports/ScoredReport.h"

#include <stop_token>
#include <string>
#include <vector>

namespace kestrova {

// A station's signal reports with every model's predictions and the table of
// their figures. Plain value.
struct StationReports {
    std::vector<ScoredReport> scored;
    std::string table;  // ReportScoresText::table, each line ending with '\n'
};

// Predicts every report of `file` as the contact check does (predictReport) over
// `elevation`, one after the other on the calling thread, and scores the models.
// An elevation failure propagates; a stop throws CoverageCancelled.
StationReports scoreStationReports(const ReportFile& file, const CBSetup& setup, const SiteParameters& parameters,
                                   ElevationProviding& elevation, std::stop_token stop);

}  // namespace kestrova
