#include "reports/ScoredReport.h"

#include "base/TextFormat.h"

namespace kestrova {

std::string exclusionReason(const SignalReport& report, double distanceMeters) {
    if (distanceMeters < ReportScoringLimits::minimumDistanceMeters) {
        return "closer than " + TextFormat::fixed(ReportScoringLimits::minimumDistanceMeters / 1000.0, 0) + " km";
    }
    if (report.positionUncertaintyMeters > ReportScoringLimits::maximumUncertaintyShare * distanceMeters) {
        return "its locator square (\xC2\xB1" + TextFormat::fixed(report.positionUncertaintyMeters / 1000.0, 1)
               + " km) is too coarse for " + TextFormat::fixed(distanceMeters / 1000.0, 1) + " km";
    }
    return {};
}

}  // namespace kestrova
