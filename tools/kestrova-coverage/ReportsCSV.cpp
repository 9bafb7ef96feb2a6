#include "ReportsCSV.h"

#include "session/CsvText.h"
#include "base/TextFormat.h"

namespace kestrova {

namespace {

std::string level(const std::optional<double>& dbm) { return dbm ? TextFormat::fixed(*dbm, 1) : std::string(); }

}  // namespace

std::string reportsCSV(std::span<const ScoredReport> reports) {
    std::string text = "name,lat,lon,distance_km,bearing_deg,observed_dbm,heard";
    for (const CBPredictionModel model : allCases<CBPredictionModel>()) {
        text += "," + std::string(commandName(model)) + "_dbm";
    }
    text += ",used,why_not\n";
    for (const ScoredReport& scored : reports) {
        const SignalReport& report = scored.report;
        text += CsvText::textField(report.name.empty() ? report.source : report.name) + ","
                + TextFormat::fixed(report.position.latitude, 6) + "," + TextFormat::fixed(report.position.longitude, 6)
                + "," + TextFormat::fixed(scored.distanceMeters / 1000.0, 3) + ","
                + TextFormat::fixed(scored.bearingDegrees, 1) + "," + level(report.observedDbm) + ","
                + (report.heard ? (*report.heard ? "yes" : "no") : "");
        for (const CBPredictionModel model : allCases<CBPredictionModel>()) {
            text += "," + level(scored.predictedDbm[modelIndex(model)]);
        }
        text += std::string(",") + (scored.used() ? "yes" : "no") + "," + CsvText::field(scored.whyNotUsed) + "\n";
    }
    return text;
}

}  // namespace kestrova
