#include "StationReports.h"

#include "engine/FanOut.h"
#include "reports/ModelScore.h"
#include "reports/ReportPrediction.h"
#include "reports/ReportScoresText.h"

namespace kestrova {

StationReports scoreStationReports(const ReportFile& file, const CBSetup& setup, const SiteParameters& parameters,
                                   ElevationProviding& elevation, WorkerPool& pool, int workerCount,
                                   std::stop_token stop) {
    StationReports reports;
    // Each report fills its own slot: no two threads touch the same one.
    reports.scored.resize(file.reports.size());
    runFanOut(pool, workerCount, static_cast<int>(file.reports.size()), stop,
              [&](int item, const std::stop_token& itemStop) {
                  const auto index = static_cast<std::size_t>(item);
                  reports.scored[index] = predictReport(setup, parameters, file.reports[index], elevation, itemStop);
              });
    reports.table = ReportScoresText::table(file, reports.scored, scoreModels(reports.scored));
    return reports;
}

}  // namespace kestrova
