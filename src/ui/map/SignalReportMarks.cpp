#include "ui/map/SignalReportMarks.h"

#include "cb/CBBands.h"
#include "reports/ReportLine.h"

namespace kestrova {

namespace {

// A band's colour, opaque: the map's points are small and must read on any ground.
ColorRGBA bandColour(std::optional<double> levelDbm) {
    if (!levelDbm) return SignalReportMarks::belowMarginal;
    const auto band = strongestBandMet(*levelDbm, CBBands::all());
    if (!band) return SignalReportMarks::belowMarginal;
    ColorRGBA colour = band->colorRGBA;
    colour.a = 1.0;
    return colour;
}

ColorRGBA observedColour(const SignalReport& report) {
    if (report.observedDbm) return bandColour(report.observedDbm);
    return report.heard.value_or(false) ? SignalReportMarks::heardWithoutLevel : SignalReportMarks::belowMarginal;
}

}  // namespace

std::vector<SignalReportMark> signalReportMarks(std::span<const ScoredReport> reports, CBPredictionModel model,
                                                UnitSystem units) {
    std::vector<SignalReportMark> marks;
    marks.reserve(reports.size());
    for (const ScoredReport& report : reports) {
        marks.push_back({report.report.position, observedColour(report.report),
                         bandColour(report.predictedDbm[modelIndex(model)]), reportLine(report, model, units),
                         report.used()});
    }
    return marks;
}

}  // namespace kestrova
