#include "reports/ReportLine.h"

#include "base/TextFormat.h"
#include "cb/ContactReportText.h"

namespace kestrova {

namespace {

constexpr const char* separator = " \xC2\xB7 ";

std::string observedText(const SignalReport& report) {
    if (report.observedDbm) return sMeterReading(*report.observedDbm) + " observed";
    if (report.heard) return *report.heard ? "heard" : "not heard";
    return "no reading";
}

}  // namespace

std::string shortModelName(CBPredictionModel model) {
    const std::string name(displayName(model));
    return name.substr(0, name.find(" ("));
}

std::string reportLine(const ScoredReport& report, CBPredictionModel model, UnitSystem units) {
    const auto level = report.predictedDbm[modelIndex(model)];
    std::string line = observedText(report.report) + separator
                       + (level ? TextFormat::fixed(*level, 1) + " dBm predicted" : std::string("no level predicted"))
                       + " (" + shortModelName(model) + ")" + separator
                       + TextFormat::fixed(distanceFromKilometers(units, report.distanceMeters / 1000.0), 1) + " "
                       + std::string(distanceUnitLabel(units));
    if (!report.used()) line += separator + std::string("left out: ") + report.whyNotUsed;
    return line;
}

}  // namespace kestrova
