#include "cb/ContactReportText.h"

#include "base/TextFormat.h"
#include "cb/CBBands.h"
#include "geodesy/CoordinateParsing.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kestrova {

namespace {

constexpr double s9Dbm = -73.0;
constexpr double dbPerSUnit = 6.0;
// Below marginal, when nothing is met, and what a blocked path counts as.
constexpr const char* belowMarginal = "below marginal";

// "Good" of "Good (S6–S9, -91 to -73 dBm)".
std::string bandName(const CoverageBand& band) {
    return band.label.substr(0, band.label.find(" ("));
}

std::string kilometres(double meters) {
    return TextFormat::fixed(meters / 1000.0, 2) + " km";
}

std::string distanceText(double meters, UnitSystem units) {
    return TextFormat::fixed(distanceFromKilometers(units, meters / 1000.0), 2) + " "
           + std::string(distanceUnitLabel(units));
}

std::string heightText(double meters, UnitSystem units) {
    return TextFormat::fixed(heightFromMeters(units, meters), 0) + " " + std::string(heightUnitLabel(units));
}

std::string levelText(double levelDbm) {
    return TextFormat::fixed(levelDbm, 1) + " dBm (" + sMeterReading(levelDbm) + ")";
}

std::string clearanceText(double ratio) {
    if (ratio >= 1.0) return "line of sight clear of the whole first Fresnel zone";
    return "line of sight clear of " + TextFormat::fixed(std::max(ratio, 0.0) * 100.0, 0)
           + " % of the first Fresnel zone";
}

std::string samplingLine(const ContactReport& report) {
    const std::string samples = TextFormat::integer(static_cast<std::int64_t>(report.profile.size())) + " samples";
    if (report.sampling == ContactSampling::fineProfile) {
        const double spacing = report.profile.size() > 1
                                   ? report.scoredDistanceMeters / static_cast<double>(report.profile.size() - 1)
                                   : 0.0;
        return "Sampling: fine profile, " + samples + " every " + TextFormat::fixed(spacing, 1) + " m\n";
    }
    return "Sampling: the coverage run's sample nearest to the target, " + kilometres(report.scoredDistanceMeters)
           + " on bearing " + TextFormat::general(report.scoredBearingDegrees) + "\xC2\xB0 (" + samples + ")\n";
}

std::string predictedLine(const ContactReport& report) {
    if (report.lineOfSightBlocked) {
        return std::string("Predicted level: blocked, terrain cuts the line of sight (") + belowMarginal + ")\n";
    }
    return "Predicted level: " + TextFormat::fixed(report.levelDbm, 1) + " dBm (" + sMeterReading(report.levelDbm)
           + ", " + (report.band ? report.band->label : std::string(belowMarginal)) + ")\n";
}

std::string_view modeName(itm::PropagationMode mode) {
    switch (mode) {
    case itm::PropagationMode::lineOfSight: return "line of sight";
    case itm::PropagationMode::diffraction: return "diffraction";
    case itm::PropagationMode::troposcatter: return "troposcatter";
    }
    return {};
}

std::string obstructionLine(const ContactReport& report) {
    if (!report.mainObstruction) return "Main obstruction: none, no terrain rises above the line of sight\n";
    const ContactObstruction& obstruction = *report.mainObstruction;
    return "Main obstruction: " + kilometres(obstruction.distanceMeters) + " from the station, "
           + TextFormat::fixed(obstruction.heightAboveLineOfSightMeters, 1) + " m above the line of sight, "
           + TextFormat::fixed(obstruction.diffractionLossDb, 1) + " dB diffraction loss\n";
}

}  // namespace

std::string sMeterReading(double levelDbm) {
    if (levelDbm > s9Dbm) {
        const double over = std::round(levelDbm - s9Dbm);
        return over > 0.0 ? "S9+" + TextFormat::fixed(over, 0) + " dB" : std::string("S9");
    }
    const double units = std::floor(9.0 + (levelDbm - s9Dbm) / dbPerSUnit);
    if (!(units > 0.0)) return "S0";
    return "S" + TextFormat::fixed(units, 0);
}

std::string longleyRiceLine(const ContactReport& report) {
    const LongleyRicePrediction& prediction = report.longleyRice;
    if (!prediction.itm.ok()) {
        return "Longley-Rice loss: none \xE2\x80\x94 " + std::string(itm::errorSentence(prediction.itm.error));
    }
    std::string line = "Longley-Rice loss: " + TextFormat::fixed(prediction.lossDb, 1) + " dB";
    if (prediction.atModelMinimum()) {
        line += " at " + kilometres(prediction.modelDistanceMeters) + " (the model's shortest path)";
    }
    line += ", level " + levelText(prediction.levelDbm) + ", " + std::string(modeName(prediction.itm.mode));
    const char* separator = " \xE2\x80\x94 ";
    for (const std::string_view sentence : prediction.itm.warnings.sentences()) {
        line += separator;
        line += sentence;
        separator = " ";
    }
    return line;
}

std::string groundWaveLine(const ContactReport& report) {
    const GroundWavePrediction& prediction = report.groundWave;
    if (!prediction.path.ok()) {
        return "Ground wave loss: none \xE2\x80\x94 " + std::string(groundwave::errorSentence(prediction.path.error));
    }
    std::ostringstream method;
    method << prediction.path.method;
    std::string line = "Ground wave loss: " + TextFormat::fixed(prediction.lossDb, 1) + " dB, level "
                       + levelText(prediction.levelDbm) + ", " + method.str();
    if (prediction.path.aboveHeightRange) {
        line += " \xE2\x80\x94 an effective antenna height above 50 m, carried on by its height gain";
    }
    return line;
}

std::string modelsDisagreementLine(const ContactReport& report) {
    const auto& bands = CBBands::all();
    // 0 strong ... bands.size() below marginal.
    const auto rank = [&bands](std::optional<CoverageBand> band) {
        if (!band) return bands.size();
        const auto found = std::find(bands.begin(), bands.end(), *band);
        return static_cast<std::size_t>(found - bands.begin());
    };
    const auto name = [](std::optional<CoverageBand> band) {
        return band ? bandName(*band) : std::string("Below marginal");
    };
    const std::optional<CoverageBand> cb = report.lineOfSightBlocked ? std::nullopt : report.band;
    const std::optional<CoverageBand> itm =
        report.longleyRice.itm.ok() ? strongestBandMet(report.longleyRice.levelDbm, bands) : std::nullopt;
    const std::optional<CoverageBand> wave =
        report.groundWave.path.ok() ? strongestBandMet(report.groundWave.levelDbm, bands) : std::nullopt;
    const std::size_t best = std::min({rank(cb), rank(itm), rank(wave)});
    const std::size_t worst = std::max({rank(cb), rank(itm), rank(wave)});
    if (worst - best < 2) return {};
    return "The models disagree by more than one band: CB line of sight " + name(cb) + ", Longley-Rice " + name(itm)
           + ", ground wave " + name(wave);
}

std::string contactReadingLine(const ContactReport& report, UnitSystem units) {
    if (report.lineOfSightBlocked) {
        std::string line = "Blocked: below marginal, terrain cuts the line of sight";
        if (report.mainObstruction) {
            line += " by " + heightText(report.mainObstruction->heightAboveLineOfSightMeters, units) + " at "
                    + distanceText(report.mainObstruction->distanceMeters, units);
        }
        return line;
    }
    const std::string band = report.band ? bandName(*report.band) : std::string("Below marginal");
    // One decimal, as the band's edges need: -91.4 dBm is marginal, and "-91 dBm"
    // would read as good.
    return sMeterReading(report.levelDbm) + " (" + TextFormat::fixed(report.levelDbm, 1) + " dBm): " + band
           + " \xE2\x80\x94 " + clearanceText(report.minimumClearanceRatio);
}

std::string contactReportText(const ContactReport& report) {
    std::string text = "Contact check from " + CoordinateParsing::format(report.station) + " to "
                       + CoordinateParsing::format(report.target) + "\n";
    text += "Distance: " + kilometres(report.distanceMeters) + ", bearing "
            + TextFormat::fixed(report.bearingDegrees, 1) + "\xC2\xB0\n";
    text += samplingLine(report);
    text += predictedLine(report);
    text += "Reading: " + contactReadingLine(report) + "\n";
    text += "Terrain diffraction opinion: " + levelText(report.diffractionLevelDbm)
            + ", free space plus knife-edge diffraction\n";
    text += longleyRiceLine(report) + "\n";
    text += groundWaveLine(report) + "\n";
    if (const std::string disagreement = modelsDisagreementLine(report); !disagreement.empty()) {
        text += disagreement + "\n";
    }
    text += obstructionLine(report);
    return text;
}

}  // namespace kestrova
