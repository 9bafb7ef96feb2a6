#pragma once

#include "cb/CBSetup.h"
#include "engine/ElevationProviding.h"
#include "engine/SiteParameters.h"
#include "engine/WorkerPool.h"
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
// `elevation`, the reports spread over `workerCount` threads of `pool` and the
// calling thread, and scores the models. The first elevation failure propagates;
// a stop throws CoverageCancelled. `elevation` is called from all those threads.
StationReports scoreStationReports(const ReportFile& file, const CBSetup& setup, const SiteParameters& parameters,
                                   ElevationProviding& elevation, WorkerPool& pool, int workerCount,
                                   std::stop_token stop);

}  // namespace kestrova
