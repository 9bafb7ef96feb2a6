#include "reports/ReportPrediction.h"

#include "cb/ContactCheck.h"
#include "geodesy/GeoMath.h"

namespace kestrova {

ScoredReport predictReport(const CBSetup& setup, const SiteParameters& parameters, const SignalReport& report,
                           ElevationProviding& elevation, std::stop_token stop) {
    ScoredReport scored;
    scored.report = report;
    if (isWithinRange(parameters.location) && isWithinRange(report.position)) {
        scored.distanceMeters = GeoMath::distanceMeters(parameters.location, report.position);
        scored.bearingDegrees = GeoMath::initialBearingDegrees(parameters.location, report.position);
    }
    SiteParameters receiving = parameters;
    if (report.receiverHeightMeters) receiving.receiverHeightAboveGroundMeters = *report.receiverHeightMeters;
    try {
        scored.predictedDbm =
            modelLevels(checkContact(setup, receiving, report.position, elevation, ContactSampling::fineProfile,
                                     std::move(stop)));
    } catch (const ContactCheckError& error) {
        scored.whyNotUsed = error.what();
        return scored;
    }
    scored.whyNotUsed = exclusionReason(report, scored.distanceMeters);
    return scored;
}

}  // namespace kestrova
