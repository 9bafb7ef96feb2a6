#include "reports/ReportScoresText.h"

#include "base/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace kestrova::ReportScoresText {

namespace {

constexpr std::size_t namedExclusions = 20;

std::string unsignedDb(double db) { return std::isnan(db) ? std::string("n/a") : TextFormat::fixed(db, 1); }

std::string padLeft(std::string text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padRight(std::string text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string count(std::size_t value) { return TextFormat::integer(static_cast<std::int64_t>(value)); }

std::string agreement(const ModelScore& score) {
    if (score.bandCount == 0) return "n/a";
    const double percent = 100.0 * static_cast<double>(score.bandAgreements) / static_cast<double>(score.bandCount);
    return count(score.bandAgreements) + "/" + count(score.bandCount) + " (" + TextFormat::fixed(percent, 0) + " %)";
}

std::string exclusionsLine(std::span<const ScoredReport> reports) {
    std::string line;
    std::size_t leftOut = 0;
    for (const ScoredReport& scored : reports) {
        if (scored.used()) continue;
        if (++leftOut > namedExclusions) continue;
        line += (leftOut == 1 ? ": " : "; ") + scored.report.source + " ("
                + TextFormat::fixed(scored.distanceMeters / 1000.0, 1) + " km) " + scored.whyNotUsed;
    }
    if (leftOut == 0) return {};
    if (leftOut > namedExclusions) line += "; and " + count(leftOut - namedExclusions) + " more";
    return "Left out of the figures: " + count(leftOut) + line + "\n";
}

}  // namespace

std::string signedDb(double db) {
    if (std::isnan(db)) return "n/a";
    const std::string text = TextFormat::fixed(db, 1);
    // -0.04 rounds to "-0.0", which is no difference at all.
    if (text == "-0.0" || text == "0.0") return "+0.0";
    return db > 0.0 ? "+" + text : text;
}

std::string table(const ReportFile& file, std::span<const ScoredReport> reports, std::span<const ModelScore> scores) {
    std::string text = "Signal reports: " + reportFileSummary(file) + "\n";
    const auto used = static_cast<std::size_t>(std::count_if(reports.begin(), reports.end(),
                                                             [](const ScoredReport& r) { return r.used(); }));
    text += "Scored: " + count(used) + " of " + count(reports.size()) + " reports\n";
    text += exclusionsLine(reports);
    text += "model       reports   bias    RMS  median |error|  band agreement  hits  misses  false alarms  "
            "calibration  RMS after\n";
    for (const ModelScore& score : scores) {
        text += padRight(std::string(commandName(score.model)), 10) + padLeft(count(score.levelCount), 9)
                + padLeft(signedDb(score.biasDb), 7) + padLeft(unsignedDb(score.rmsDb), 7)
                + padLeft(unsignedDb(score.medianAbsoluteDb), 16) + padLeft(agreement(score), 16)
                + padLeft(count(score.hits), 6) + padLeft(count(score.misses), 8)
                + padLeft(count(score.falseAlarms), 14) + padLeft(signedDb(score.calibrationDb), 13)
                + padLeft(unsignedDb(score.rmsAfterCalibrationDb), 11) + "\n";
    }
    if (const auto best = bestFittingModel(scores)) {
        const auto found = std::find_if(scores.begin(), scores.end(), [&](const ModelScore& s) { return s.model == *best; });
        text += "Best fitting: " + std::string(displayName(*best)) + ", bands agree for " + agreement(*found)
                + ", RMS error " + unsignedDb(found->rmsDb) + " dB over " + count(found->levelCount)
                + " reports; its calibration " + signedDb(found->calibrationDb) + " dB leaves "
                + unsignedDb(found->rmsAfterCalibrationDb) + " dB\n";
    } else {
        text += "Best fitting: none, no report has an observed level where a model predicts one\n";
    }
    return text;
}

}  // namespace kestrova::ReportScoresText
