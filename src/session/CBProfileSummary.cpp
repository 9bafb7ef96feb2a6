#include "session/CBProfile.h"

#include "base/TextFormat.h"
#include "geodesy/CoordinateParsing.h"

#include <string>
#include <vector>

namespace kestrova {

namespace {

std::string resultsHeading(CBPredictionModel model) {
    switch (model) {
    case CBPredictionModel::cbLineOfSight: return "Line-of-sight coverage results:";
    case CBPredictionModel::longleyRice: return "Longley\u2013Rice coverage results:";
    case CBPredictionModel::groundWave: return "Ground-wave coverage results:";
    }
    return {};
}

}  // namespace

namespace {

std::string oneDecimal(double value) {
    return TextFormat::fixed(value, 1);
}

std::string calibrationLine(const SummaryCalibration& calibration) {
    const std::string offset = (calibration.offsetDb > 0.0 ? "+" : "") + oneDecimal(calibration.offsetDb);
    const std::string source =
        calibration.reportCount > 0
            ? "from " + std::to_string(calibration.reportCount)
                  + (calibration.reportCount == 1 ? " signal report" : " signal reports")
            : std::string("typed");
    return "Calibration: " + offset + " dB added to every predicted level (" + source + ")";
}

}  // namespace

std::string CBProfile::summaryText(const CBSetup& setup, const GeoCoordinate& location, UnitSystem unitSystem,
                                   double maxRangeKm, double receiverHeightMeters, double receiverGainDbi,
                                   CBPowerMode powerMode, const std::optional<CoverageResult>& coverageResult,
                                   std::string_view callsign, std::string_view notes, SummaryCalibration calibration,
                                   const DirectedCoverage* talkBack, CBPowerMode receiverPowerMode) {
    const std::string heightLabel(heightUnitLabel(unitSystem));
    const std::string distanceLabel(distanceUnitLabel(unitSystem));
    const auto height = [&](double meters) {
        return oneDecimal(heightFromMeters(unitSystem, meters)) + " " + heightLabel;
    };
    const auto distance = [&](double kilometers) {
        return oneDecimal(distanceFromKilometers(unitSystem, kilometers)) + " " + distanceLabel;
    };

    std::vector<std::string> lines;
    if (!callsign.empty()) lines.push_back("Callsign / handle: " + std::string(callsign));
    lines.push_back("Station location: " + CoordinateParsing::format(location));
    lines.push_back("Setup: " + std::string(displayName(setup.category)));
    lines.push_back("Antenna: " + setup.antenna.name);
    lines.push_back("Gain used: " + oneDecimal(setup.gainDbi()) + " dBi (" + std::string(displayName(setup.gainBasis)) +
                    ")");
    if (setup.antenna.claimedGainDbi) {
        lines.push_back("Manufacturer-claimed gain: " + oneDecimal(*setup.antenna.claimedGainDbi) + " dBi");
    }
    lines.push_back("Mount height: " + height(setup.mountHeightMeters));
    lines.push_back("Antenna center of radiation: " + height(setup.effectiveHeightMeters()) + " above ground");
    lines.push_back("Power: " + oneDecimal(setup.powerWatts()) + " " + std::string(unitLabel(powerMode)) + " (" +
                    std::string(displayName(powerMode)) + ")");
    lines.push_back("Antenna polarization: " + std::string(rawValue(setup.antenna.polarization)) +
                    "; receiver polarization: " + std::string(rawValue(setup.receiverPolarization)));
    if (setup.antenna.azimuthPattern != CBAzimuthPattern::omnidirectional) {
        lines.push_back("Dipole axis bearing: " + oneDecimal(setup.dipoleAxisBearingDegrees) + " degrees");
    }
    if (setup.pattern) {
        lines.push_back("Beam heading: " + oneDecimal(setup.beamHeadingDegrees) + " degrees (front/back " +
                        oneDecimal(setup.pattern->frontToBackDb()) + " dB)");
    }
    if (setup.bandPlan != CBBandPlan::us) lines.push_back("Band plan: " + std::string(displayName(setup.bandPlan)));
    lines.push_back("Channel: " + setup.channel.displayName());
    lines.push_back("Analysis radius: " + distance(maxRangeKm));
    lines.push_back("Receiver assumption: " + height(receiverHeightMeters) + " up, " + oneDecimal(receiverGainDbi) +
                    " dBi");
    if (calibration.offsetDb != 0.0) lines.push_back(calibrationLine(calibration));
    const CBPredictionSettings& prediction = setup.prediction;
    if (prediction.model == CBPredictionModel::longleyRice) {
        lines.push_back("Prediction model: " + std::string(displayName(prediction.model)) + "; ground: " +
                        std::string(displayName(prediction.ground)) + "; climate: " +
                        std::string(displayName(prediction.climate)));
    } else if (prediction.model == CBPredictionModel::groundWave) {
        // The climate counts only for Longley-Rice.
        lines.push_back("Prediction model: " + std::string(displayName(prediction.model)) + "; ground: " +
                        std::string(displayName(prediction.ground)));
    }
    lines.emplace_back();
    if (coverageResult) {
        const auto reach = [&](const CoverageResult& result) {
            for (const auto& metric : metrics(result)) {
                lines.push_back("  " + metric.bandLabel + ": max " + distance(metric.maxRangeKm) + ", avg " +
                                distance(metric.averageRangeKm));
            }
        };
        lines.push_back(resultsHeading(prediction.model));
        reach(*coverageResult);
        if (talkBack) {
            lines.push_back("Talk-back (the other station, " + oneDecimal(setup.receiverPowerWatts) + " " +
                            std::string(unitLabel(receiverPowerMode)) + ", heard at this station):");
            reach(talkBack->hears);
            lines.push_back("Two-way (both stations heard):");
            reach(talkBack->twoWay);
        }
    } else {
        lines.push_back("(No coverage calculation run yet)");
    }
    if (!notes.empty()) {
        lines.emplace_back();
        lines.push_back("Notes: " + std::string(notes));
    }

    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace kestrova
