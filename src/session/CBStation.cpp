#include "session/CBStation.h"

#include "base/TextFormat.h"
#include "cb/CBAntennaCatalog.h"
#include "cb/CBBandPlans.h"
#include "cb/CBChannels.h"
#include "cb/CBGroundWaveModel.h"
#include "cb/CBLongleyRiceModel.h"
#include "cb/CBPower.h"
#include "cb/CBShippedBeams.h"
#include "geodesy/CoordinateParsing.h"
#include "session/CBStationSettings.h"
#include "session/StationMessages.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kestrova {

namespace {

std::string firstAntennaID(CBSetupCategory category) {
    const auto antennas = CBAntennaCatalog::antennas(category);
    return antennas.empty() ? CBAntennaCatalog::whip107().id : antennas.front().id;
}

}  // namespace

std::optional<GeoCoordinate> CBStation::siteLocation() const {
    // Each text must be one whole number: a blank or a comma anywhere makes it
    // invalid. Without them, the one-line parser sees exactly one piece per text
    // and applies the same strict conversion and range check.
    for (const std::string* text : {&latitudeText, &longitudeText}) {
        if (text->empty() || text->find_first_of(" ,") != std::string::npos) return std::nullopt;
    }
    return CoordinateParsing::parse(latitudeText + " " + longitudeText);
}

CBAntenna CBStation::antenna() const {
    if (selectedAntennaID == customAntennaID) {
        return CBAntenna{std::string(customAntennaID), "Custom antenna", category, customLengthMeters, 0.5,
                         customGainDbi, std::nullopt, "Length and gain entered by you.", CBPolarization::vertical,
                         CBAzimuthPattern::omnidirectional};
    }
    if (const auto* beam = CBShippedBeams::beam(selectedAntennaID)) return beam->antenna;
    return CBAntennaCatalog::antenna(selectedAntennaID).value_or(CBAntennaCatalog::whip107());
}

std::optional<CBAntennaPattern> CBStation::antennaPattern() const {
    if (selectedAntennaID == customAntennaID) return customPattern;
    if (const auto* beam = CBShippedBeams::beam(selectedAntennaID)) return beam->pattern;
    return std::nullopt;
}

void CBStation::takePattern(std::string file, CBAntennaPattern pattern) {
    patternFile = std::move(file);
    beamHeadingDegrees = pattern.fileRotationDegrees;
    if (pattern.peakGainDbi) customGainDbi = *pattern.peakGainDbi;
    customPattern = std::move(pattern);
}

void CBStation::dropPattern() {
    patternFile.clear();
    customPattern.reset();
}

bool CBStation::turnBeam(double degrees) {
    if (!std::isfinite(degrees)) return false;
    double turned = std::fmod(degrees, 360.0);
    if (turned < 0.0) turned += 360.0;
    // -1e-20 would come back as 360.
    beamHeadingDegrees = turned < 360.0 ? turned : 0.0;
    return true;
}

CBSetup CBStation::setup() const {
    CBSetup station(category, antenna(), gainBasis, mountHeightMeters, CBPower::clampedToAppLimit(powerWatts),
                    CBBandPlans::channel(bandPlan, channelSet, channelNumber)
                        .value_or(CBBandPlans::defaultChannel(bandPlan)),
                    receiverPolarization, dipoleAxisBearingDegrees);
    station.prediction = {predictionModel, ground, climate};
    station.pattern = antennaPattern();
    station.beamHeadingDegrees = beamHeadingDegrees;
    station.bandPlan = bandPlan;
    station.receiverPowerWatts = CBPower::clampedToAppLimit(receiverPowerWatts);
    return station;
}

std::optional<SiteParameters> CBStation::siteParameters() const {
    const auto location = siteLocation();
    if (!location) return std::nullopt;
    return setup().siteParameters(*location, maxRangeKm, receiverHeightMeters, receiverGainDbi + calibrationDb);
}

void CBStation::selectCategory(CBSetupCategory newCategory) {
    category = newCategory;
    if (selectedAntennaID != customAntennaID) selectedAntennaID = firstAntennaID(newCategory);
    mountHeightMeters = defaultMountHeightMeters(newCategory);
}

void CBStation::selectPowerMode(CBPowerMode mode) {
    powerMode = mode;
    if (mode != CBPowerMode::custom) powerWatts = defaultWatts(mode);
}

void CBStation::selectReceiverPowerMode(CBPowerMode mode) {
    receiverPowerMode = mode;
    if (mode != CBPowerMode::custom) receiverPowerWatts = defaultWatts(mode);
}

void CBStation::selectBandPlan(CBBandPlan plan) {
    bandPlan = plan;
    if (CBBandPlans::channel(plan, channelSet, channelNumber)) return;
    const CBChannel fallBack = CBBandPlans::defaultChannel(plan);
    channelNumber = fallBack.number;
    channelSet = CBBandPlans::setOf(plan, fallBack);
}

bool CBStation::selectChannel(std::string_view key) {
    const auto chosen = CBBandPlans::channelByKey(bandPlan, key);
    if (!chosen) return false;
    channelNumber = chosen->number;
    channelSet = CBBandPlans::setOf(bandPlan, *chosen);
    return true;
}

bool CBStation::capPowerToAppLimit() {
    if (!(powerWatts > CBPower::maxAppWatts)) return false;
    powerWatts = CBPower::maxAppWatts;
    return true;
}

std::optional<std::string> CBStation::applyPastedCoordinate() {
    const auto coordinate = CoordinateParsing::parse(pasteCoordinateText);
    if (!coordinate) {
        return StationMessages::unreadableCoordinate(pasteCoordinateText);
    }
    applyLocation(*coordinate);
    pasteCoordinateText = CoordinateParsing::format(*coordinate);
    return std::nullopt;
}

void CBStation::applyLocation(const GeoCoordinate& coordinate) {
    latitudeText = TextFormat::fixed(coordinate.latitude, 6);
    longitudeText = TextFormat::fixed(coordinate.longitude, 6);
}

std::optional<std::string> CBStation::runRefusal() const {
    if (!siteLocation()) return std::string(StationMessages::needsLocation);
    if (!(powerWatts > 0.0 && maxRangeKm > 0.0 && mountHeightMeters >= 0.0)) {
        return std::string(StationMessages::needsPositiveNumbers);
    }
    if (!(maxRangeKm <= maxAnalysisRangeKm)) return std::string(StationMessages::rangeTooLarge);
    if (!(receiverPowerWatts > 0.0)) return std::string(StationMessages::needsPositiveReceiverPower);
    if (auto refusal = heightRefusal()) return refusal;
    if (auto refusal = groundWaveRefusal()) return refusal;
    return longleyRiceRefusal();
}

std::optional<std::string> CBStation::contactRefusal() const {
    if (!siteLocation()) return std::string(StationMessages::needsLocation);
    if (!(powerWatts > 0.0 && mountHeightMeters >= 0.0)) return std::string(StationMessages::needsPositivePower);
    return heightRefusal();
}

std::optional<std::string> CBStation::heightRefusal() const {
    if (!(receiverHeightMeters >= 0.0)) return std::string(StationMessages::negativeReceiverHeight);
    if (!(mountHeightMeters <= maxHeightMeters && receiverHeightMeters <= maxHeightMeters)) {
        return std::string(StationMessages::heightTooLarge);
    }
    return std::nullopt;
}

std::optional<std::string> CBStation::groundWaveRefusal() const {
    if (predictionModel != CBPredictionModel::groundWave) return std::nullopt;
    const CBSetup station = setup();
    const groundwave::GroundWaveError error =
        CBGroundWaveModel(station.antenna.polarization, station.prediction).inputError(*siteParameters());
    if (error == groundwave::GroundWaveError::none) return std::nullopt;
    return StationMessages::groundWaveRefuses(groundwave::errorSentence(error));
}

std::optional<std::string> CBStation::longleyRiceRefusal() const {
    if (predictionModel != CBPredictionModel::longleyRice) return std::nullopt;
    if (!(maxRangeKm * 1000.0 >= CBLongleyRiceModel::minimumDistanceMeters)) {
        return std::string(StationMessages::longleyRiceRangeTooSmall);
    }
    const CBSetup station = setup();
    const itm::ItmError error = CBLongleyRiceModel(station.antenna.polarization, station.prediction)
                                    .inputError(*siteParameters());
    if (error == itm::ItmError::none) return std::nullopt;
    return StationMessages::longleyRiceRefuses(itm::errorSentence(error));
}

std::optional<CBProfile> CBStation::profile(std::string name, std::chrono::sys_seconds savedAt,
                                            const std::optional<CoverageResult>& result) const {
    const auto location = siteLocation();
    if (!location) return std::nullopt;
    CBProfile saved;
    saved.name = std::move(name);
    saved.savedAt = savedAt;
    saved.latitude = location->latitude;
    saved.longitude = location->longitude;
    saved.antennaID = selectedAntennaID;
    saved.powerWatts = powerWatts;
    saved.receiverPolarization = receiverPolarization;
    saved.dipoleAxisBearingDegrees = dipoleAxisBearingDegrees;
    if (calibrationDb != 0.0) {
        saved.calibrationDb = calibrationDb;
        saved.calibrationReportCount = calibrationReportCount;
    }
    const CBStation defaults;
    if (predictionModel != defaults.predictionModel) saved.predictionModel = predictionModel;
    if (ground != defaults.ground) saved.ground = ground;
    if (climate != defaults.climate) saved.radioClimate = climate;
    const bool shippedBeam = CBShippedBeams::beam(selectedAntennaID) != nullptr;
    if (selectedAntennaID == customAntennaID && !patternFile.empty()) saved.patternFile = patternFile;
    if (saved.patternFile || shippedBeam) saved.beamHeadingDegrees = beamHeadingDegrees;
    if (bandPlan != defaults.bandPlan) saved.bandPlan = std::string(rawValue(bandPlan));
    if (!channelSet.empty()) saved.channelSet = channelSet;
    if (receiverPowerMode != defaults.receiverPowerMode) saved.receiverPowerMode = receiverPowerMode;
    if (receiverPowerWatts != defaults.receiverPowerWatts) saved.receiverPowerWatts = receiverPowerWatts;
    CBStationSettings::copyShared(*this, saved);
    if (result) saved.bandMetrics = CBProfile::metrics(*result);
    return saved;
}

std::vector<std::string> CBStation::apply(const CBProfile& loaded) {
    std::vector<std::string> notes;
    latitudeText = TextFormat::fixed(loaded.latitude, 6);
    longitudeText = TextFormat::fixed(loaded.longitude, 6);
    pasteCoordinateText = CoordinateParsing::format(GeoCoordinate{loaded.latitude, loaded.longitude});
    const bool known = loaded.antennaID == customAntennaID || CBAntennaCatalog::antenna(loaded.antennaID)
                       || CBShippedBeams::beam(loaded.antennaID);
    selectedAntennaID = known ? loaded.antennaID : firstAntennaID(loaded.category);
    powerWatts = CBPower::clampedToAppLimit(loaded.powerWatts);
    receiverPolarization = loaded.receiverPolarization.value_or(defaultReceiverPolarization);
    dipoleAxisBearingDegrees = loaded.dipoleAxisBearingDegrees.value_or(defaultDipoleAxisBearingDegrees);
    calibrationDb = loaded.calibrationDb.value_or(0.0);
    calibrationReportCount = loaded.calibrationDb ? std::max<std::int64_t>(loaded.calibrationReportCount.value_or(0), 0) : 0;
    const CBStation defaults;
    predictionModel = loaded.predictionModel.value_or(defaults.predictionModel);
    ground = loaded.ground.value_or(defaults.ground);
    climate = loaded.radioClimate.value_or(defaults.climate);
    patternFile = loaded.patternFile.value_or("");
    customPattern.reset();
    beamHeadingDegrees = loaded.beamHeadingDegrees.value_or(0.0);
    const auto plan = fromRawValue<CBBandPlan>(loaded.bandPlan.value_or(std::string(rawValue(defaults.bandPlan))));
    bandPlan = plan.value_or(defaults.bandPlan);
    channelSet = loaded.channelSet.value_or("");
    receiverPowerMode = loaded.receiverPowerMode.value_or(defaults.receiverPowerMode);
    receiverPowerWatts = CBPower::clampedToAppLimit(loaded.receiverPowerWatts.value_or(defaults.receiverPowerWatts));
    CBStationSettings::copyShared(loaded, *this);

    const CBAntenna used = antenna();
    if (!known) {
        notes.push_back("Antenna \"" + loaded.antennaID + "\" is not in the catalogue: using the " + used.name + ".");
    } else if (used.id != customAntennaID && used.category != category) {
        notes.push_back("The " + used.name + " is not a " + std::string(rawValue(category))
                        + " antenna: it is used as saved.");
    }
    if (!plan) {
        notes.push_back("Band plan \"" + *loaded.bandPlan + "\" is not known: using " + std::string(displayName(bandPlan))
                        + ".");
    }
    if (bandPlan == CBBandPlan::us && channelSet.empty()) {
        if (!CBChannels::channel(channelNumber)) {
            notes.push_back("Channel " + std::to_string(channelNumber) + " is not a CB channel: using channel "
                            + std::to_string(CBChannels::defaultChannel.number) + ".");
        }
    } else if (!CBBandPlans::channel(bandPlan, channelSet, channelNumber)) {
        const CBChannel used = CBBandPlans::defaultChannel(bandPlan);
        const std::string usedName = used.set.empty() ? "channel" : std::string(used.set);
        notes.push_back("Channel " + (channelSet.empty() ? "" : channelSet + " ") + std::to_string(channelNumber)
                        + " is not in the " + std::string(displayName(bandPlan)) + " band plan: using " + usedName + " "
                        + std::to_string(used.number) + ".");
    }
    return notes;
}

std::optional<std::string> CBStation::summaryText(const std::optional<CoverageResult>& result) const {
    const auto location = siteLocation();
    if (!location) return std::nullopt;
    return CBProfile::summaryText(setup(), *location, unitSystem, maxRangeKm, receiverHeightMeters,
                                  receiverGainDbi, powerMode, result, callsign, contactNotes,
                                  {calibrationDb, calibrationReportCount});
}

std::optional<std::string> CBStation::summaryText(const DirectedCoverage& coverage) const {
    const auto location = siteLocation();
    if (!location) return std::nullopt;
    return CBProfile::summaryText(setup(), *location, unitSystem, maxRangeKm, receiverHeightMeters,
                                  receiverGainDbi, powerMode, coverage.heard, callsign, contactNotes,
                                  {calibrationDb, calibrationReportCount}, &coverage, receiverPowerMode);
}

std::ostream& operator<<(std::ostream& out, const CBStation& station) {
    out << "CBStation{(" << station.latitudeText << ", " << station.longitudeText << ") ";
    CBStationSettings::printRadio(out, station, station.selectedAntennaID);
    out << " " << rawValue(station.bandPlan) << " plan" << (station.channelSet.empty() ? "" : " set " + station.channelSet);
    out << " " << rawValue(station.receiverPolarization) << ", other station " << rawValue(station.receiverPowerMode)
        << " " << station.receiverPowerWatts << " W, dipole " << station.dipoleAxisBearingDegrees << " deg, "
        << CBPredictionSettings{station.predictionModel, station.ground, station.climate} << ", "
        << station.unitSystem << ", callsign \"" << station.callsign << "\"";
    if (!station.patternFile.empty()) {
        out << ", pattern \"" << station.patternFile << "\"" << (station.customPattern ? "" : " (not read)");
    }
    return out << ", beam " << station.beamHeadingDegrees << " deg}";
}

}  // namespace kestrova
