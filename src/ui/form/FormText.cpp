#include "ui/form/FormText.h"

#include "base/AsciiText.h"
#include "base/TextFormat.h"
#include "cb/CBPower.h"
#include "cb/CBPowerNotices.h"
#include "cb/CBRange.h"
#include "cb/CBShippedBeams.h"

#include <cmath>
#include <filesystem>

namespace kestrova::FormText {

namespace {

std::string heightUnit(UnitSystem units) {
    return std::string(heightUnitLabel(units));
}

}  // namespace

std::string number(double value, int digits) {
    return TextFormat::fixed(value, digits);
}

std::string distanceText(double km, UnitSystem units) {
    return number(distanceFromKilometers(units, km), 1) + " " + std::string(distanceUnitLabel(units));
}

std::string mountHeightLabel(const CBSetup& setup, UnitSystem units) {
    const std::string label = setup.antenna.polarization == CBPolarization::horizontal
                                  ? std::string("Wire height")
                                  : std::string(kestrova::mountHeightLabel(setup.category));
    return label + " (" + heightUnit(units) + ")";
}

std::string radiationCenterLine(const CBSetup& setup, double receiverHeightMeters, UnitSystem units) {
    const double heightMeters = setup.effectiveHeightMeters();
    return "Antenna center of radiation is about " + number(heightFromMeters(units, heightMeters), 1) + " " +
           heightUnit(units) + " above ground; radio horizon to the receiver " +
           distanceText(CBRange::radioHorizonKm(heightMeters, receiverHeightMeters), units) + ".";
}

std::string gainUsedLine(const CBSetup& setup) {
    const double gain = setup.gainDbi();
    return "Gain used: " + number(gain, 1) + " dBi (" + number(gain - 2.15, 1) + " dBd)";
}

std::optional<std::string> polarizationLine(const CBSetup& setup) {
    if (setup.antenna.polarization == setup.receiverPolarization) return std::nullopt;
    return TextFormat::fixed(setup.polarizationLossDb(), 0) + " dB polarization loss assumed: this antenna is " +
           std::string(rawValue(setup.antenna.polarization)) + " and the receiver is " +
           std::string(rawValue(setup.receiverPolarization)) + ".";
}

std::string antennaFiguresLine(const CBAntenna& antenna, UnitSystem units) {
    const std::string claim = antenna.claimedGainDbi
                                  ? "Manufacturer claim " + number(*antenna.claimedGainDbi, 1) + " dBi"
                                  : std::string("No manufacturer gain published");
    return "Length " + number(heightFromMeters(units, antenna.lengthMeters), 1) + " " + heightUnit(units) +
           " \u00b7 Realistic estimate " + number(antenna.realisticGainDbi, 1) + " dBi \u00b7 " + claim;
}

std::string patternFileName(const CBStation& station) {
    if (CBShippedBeams::beam(station.selectedAntennaID)) return station.selectedAntennaID + ".msi (built in)";
    if (station.selectedAntennaID != CBStation::customAntennaID || station.patternFile.empty()) return "None";
    return std::filesystem::path(station.patternFile).filename().string();
}

std::optional<std::string> patternLine(const CBSetup& setup) {
    if (!setup.pattern) return std::nullopt;
    return "Pattern: " + number(setup.pattern->frontToBackDb(), 1) + " dB front-to-back; " +
           (setup.pattern->hasElevation() ? "horizontal and vertical planes." : "horizontal plane only.");
}

std::string eirpLine(const CBSetup& setup) {
    const double eirp = setup.eirpDbm();
    return "EIRP " + number(eirp, 1) + " dBm (" + number(CBPower::wattsFromDbm(eirp), 1) +
           " W). " + limitsSentence(setup.bandPlan) + " SSB is calculated on its peak "
           "envelope power, which is what a voice peak puts on the air. You can enter any power up to the "
           "app's 1,000 W limit.";
}

std::string progressPercent(double fraction) {
    const double percent = std::trunc(fraction * 100.0);
    return TextFormat::integer(std::isfinite(percent) ? static_cast<std::int64_t>(percent) : 0) + "%";
}

std::string comparisonFigures(const ComparisonRow& row, UnitSystem units) {
    return number(row.gainDbi, 1) + " dBi \u00b7 Good (S6+): " + distanceText(row.goodKm, units) +
           " \u00b7 Marginal (S3+): " + distanceText(row.marginalKm, units);
}

std::string comparisonIntro(CBSetupCategory category) {
    return "Tap an antenna to select it and calculate its coverage on the map. Figures are the estimated reach "
           "over flat, open ground for each " +
           lowerAscii(displayName(category)) +
           " antenna, at your current power, mount height, channel and gain setting.";
}

std::string emailNote(std::string_view address) {
    return "Opens a pre-filled draft in your Mail app addressed to " + std::string(address) +
           " with your setup, antenna, power and coverage results \u2014 review it and hit Send yourself.";
}

}  // namespace kestrova::FormText
