#include "StationReports.h"

#include "reports/ModelScore.h"
#include "reports/ReportPrediction.h"
#include "reports/ReportScoresText.h"

namespace kestrova {

StationReports scoreStationReports(const ReportFile& file, const CBSetup& setup, const SiteParameters& parameters,
                                   ElevationProviding& elevation, std::stop_token stop) {
    StationReports reports;
    reports.scored.reserve(file.reports.size());
    for (const SignalReport& report : file.reports) {
        reports.scored.push_back(predictReport(setup, parameters, report, elevation, stop));
    }
    reports.table = ReportScoresText::table(file, reports.scored, scoreModels(reports.scored));
    return reports;
}

}  // namespace kestrova
