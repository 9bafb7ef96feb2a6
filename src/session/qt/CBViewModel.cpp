#include "session/qt/CBViewModel.h"

#include "session/CBPatternFileReading.h"

#include <filesystem>

namespace kestrova {

CBViewModel::CBViewModel(std::shared_ptr<ElevationProviding> elevationProvider, BackgroundJobs& jobs,
                         std::unique_ptr<LocationSource> locationSource, QObject* parent)
    : QObject(parent),
      elevationProvider_(std::move(elevationProvider)),
      locationService_(std::move(locationSource)),
      heatMapCalculator_(jobs.fanOutWorkers(), jobs.fanOutPool()),
      export_(jobs),
      run_(jobs) {}

// The run keeps its own copies and provider; run_ stops it and drops its reports.
CBViewModel::~CBViewModel() = default;

void CBViewModel::setLatitudeText(const QString& text) {
    editStation([&](CBStation& s) { s.latitudeText = text.toStdString(); });
}
void CBViewModel::setLongitudeText(const QString& text) {
    editStation([&](CBStation& s) { s.longitudeText = text.toStdString(); });
}
void CBViewModel::setPasteCoordinateText(const QString& text) {
    editStation([&](CBStation& s) { s.pasteCoordinateText = text.toStdString(); });
}
void CBViewModel::setUnitSystem(UnitSystem system) {
    editStation([&](CBStation& s) { s.unitSystem = system; });
}
void CBViewModel::setCategory(CBSetupCategory category) {
    editStation([&](CBStation& s) { s.category = category; });
}
void CBViewModel::setSelectedAntennaID(const QString& id) {
    editStation([&](CBStation& s) { s.selectedAntennaID = id.toStdString(); });
}
void CBViewModel::setGainBasis(CBGainBasis basis) {
    editStation([&](CBStation& s) { s.gainBasis = basis; });
}
void CBViewModel::setCustomLengthMeters(double meters) {
    editStation([&](CBStation& s) { s.customLengthMeters = meters; });
}
void CBViewModel::setCustomGainDbi(double dbi) {
    editStation([&](CBStation& s) { s.customGainDbi = dbi; });
}
void CBViewModel::setMountHeightMeters(double meters) {
    editStation([&](CBStation& s) { s.mountHeightMeters = meters; });
}
void CBViewModel::setPowerMode(CBPowerMode mode) {
    editStation([&](CBStation& s) { s.powerMode = mode; });
}
void CBViewModel::setPowerWatts(double watts) {
    editStation([&](CBStation& s) { s.powerWatts = watts; });
}
void CBViewModel::setBandPlan(CBBandPlan plan) {
    editStation([&](CBStation& s) { s.bandPlan = plan; });
}
void CBViewModel::setChannelNumber(qint64 number) {
    editStation([&](CBStation& s) { s.channelNumber = number; });
}
void CBViewModel::setChannelSet(const QString& set) {
    editStation([&](CBStation& s) { s.channelSet = set.toStdString(); });
}
void CBViewModel::setMaxRangeKm(double km) {
    editStation([&](CBStation& s) { s.maxRangeKm = km; });
}
void CBViewModel::setReceiverHeightMeters(double meters) {
    editStation([&](CBStation& s) { s.receiverHeightMeters = meters; });
}
void CBViewModel::setReceiverGainDbi(double dbi) {
    editStation([&](CBStation& s) { s.receiverGainDbi = dbi; });
}
void CBViewModel::setCalibrationDb(double db) {
    editStation([&](CBStation& s) {
        s.calibrationDb = db;
        s.calibrationReportCount = 0;
    });
}
void CBViewModel::applyCalibration(double db, qint64 reportCount) {
    editStation([&](CBStation& s) {
        s.calibrationDb = db;
        s.calibrationReportCount = db != 0.0 ? reportCount : 0;
    });
}
void CBViewModel::setReceiverPolarization(CBPolarization polarization) {
    editStation([&](CBStation& s) { s.receiverPolarization = polarization; });
}
void CBViewModel::setReceiverPowerMode(CBPowerMode mode) {
    editStation([&](CBStation& s) { s.receiverPowerMode = mode; });
}
void CBViewModel::setReceiverPowerWatts(double watts) {
    editStation([&](CBStation& s) { s.receiverPowerWatts = watts; });
}
void CBViewModel::setDipoleAxisBearingDegrees(double degrees) {
    editStation([&](CBStation& s) { s.dipoleAxisBearingDegrees = degrees; });
}
void CBViewModel::setPredictionModel(CBPredictionModel model) {
    editStation([&](CBStation& s) { s.predictionModel = model; });
}
void CBViewModel::setGround(CBGround ground) {
    editStation([&](CBStation& s) { s.ground = ground; });
}
void CBViewModel::setClimate(CBRadioClimate climate) {
    editStation([&](CBStation& s) { s.climate = climate; });
}
void CBViewModel::setBeamHeadingDegrees(double degrees) {
    editStation([&](CBStation& s) { s.turnBeam(degrees); });
}
void CBViewModel::setCallsign(const QString& callsign) {
    editStation([&](CBStation& s) { s.callsign = callsign.toStdString(); });
}
void CBViewModel::setContactNotes(const QString& notes) {
    editStation([&](CBStation& s) { s.contactNotes = notes.toStdString(); });
}

double CBViewModel::customLengthDisplay() const {
    return heightFromMeters(station_.unitSystem, station_.customLengthMeters);
}
double CBViewModel::mountHeightDisplay() const {
    return heightFromMeters(station_.unitSystem, station_.mountHeightMeters);
}
double CBViewModel::receiverHeightDisplay() const {
    return heightFromMeters(station_.unitSystem, station_.receiverHeightMeters);
}
double CBViewModel::maxRangeDisplay() const {
    return distanceFromKilometers(station_.unitSystem, station_.maxRangeKm);
}
void CBViewModel::setCustomLengthDisplay(double value) {
    setCustomLengthMeters(metersFromHeight(station_.unitSystem, value));
}
void CBViewModel::setMountHeightDisplay(double value) {
    setMountHeightMeters(metersFromHeight(station_.unitSystem, value));
}
void CBViewModel::setReceiverHeightDisplay(double value) {
    setReceiverHeightMeters(metersFromHeight(station_.unitSystem, value));
}
void CBViewModel::setMaxRangeDisplay(double value) {
    setMaxRangeKm(kilometersFromDistance(station_.unitSystem, value));
}

std::vector<ComparisonRow> CBViewModel::antennaComparison() const { return CBAntennaComparison::rows(station_); }

void CBViewModel::selectCategory(CBSetupCategory category) {
    editStation([&](CBStation& s) { s.selectCategory(category); });
}

void CBViewModel::selectPowerMode(CBPowerMode mode) {
    editStation([&](CBStation& s) { s.selectPowerMode(mode); });
    setShowPowerLimitNotice(false);
}

void CBViewModel::selectReceiverPowerMode(CBPowerMode mode) {
    editStation([&](CBStation& s) { s.selectReceiverPowerMode(mode); });
}

void CBViewModel::selectBandPlan(CBBandPlan plan) {
    editStation([&](CBStation& s) { s.selectBandPlan(plan); });
}

bool CBViewModel::selectChannel(const QString& key) {
    bool taken = false;
    editStation([&](CBStation& s) { taken = s.selectChannel(key.toStdString()); });
    return taken;
}

void CBViewModel::powerWattsEdited() {
    bool cut = false;
    editStation([&](CBStation& s) { cut = s.capPowerToAppLimit(); });
    setShowPowerLimitNotice(cut);
}

bool CBViewModel::choosePatternFile(const QString& filePath) {
    std::optional<std::string> refusal;
    editStation([&](CBStation& s) {
        refusal = CBPatternFileReading::choosePatternFile(s, std::filesystem::path(filePath.toStdString()));
    });
    setErrorMessage(refusal ? QString::fromStdString(*refusal) : QString());
    return !refusal;
}

void CBViewModel::clearPatternFile() {
    editStation([](CBStation& s) { s.dropPattern(); });
}

void CBViewModel::applyPastedCoordinate() {
    std::optional<std::string> refusal;
    editStation([&](CBStation& s) { refusal = s.applyPastedCoordinate(); });
    setErrorMessage(refusal ? QString::fromStdString(*refusal) : QString());
}

void CBViewModel::applyDeviceLocation(const GeoCoordinate& coordinate) {
    editStation([&](CBStation& s) { s.applyLocation(coordinate); });
    setErrorMessage({});
}

void CBViewModel::selectComparisonRow(const QString& antennaID) {
    if (isCalculating_) return;
    setSelectedAntennaID(antennaID);
    runCoverageCalculation();
}

void CBViewModel::setShowPowerLimitNotice(bool shown) {
    if (showPowerLimitNotice_ == shown) return;
    showPowerLimitNotice_ = shown;
    emit showPowerLimitNoticeChanged();
}

void CBViewModel::setIsPresentingSaveDialog(bool presenting) {
    if (isPresentingSaveDialog_ == presenting) return;
    isPresentingSaveDialog_ = presenting;
    emit isPresentingSaveDialogChanged();
}

void CBViewModel::setIsPresentingLoadDialog(bool presenting) {
    if (isPresentingLoadDialog_ == presenting) return;
    isPresentingLoadDialog_ = presenting;
    emit isPresentingLoadDialogChanged();
}

void CBViewModel::setIsCalculating(bool calculating) {
    if (isCalculating_ == calculating) return;
    isCalculating_ = calculating;
    emit isCalculatingChanged();
}

void CBViewModel::setProgress(double fraction) {
    if (progress_ == fraction) return;
    progress_ = fraction;
    emit progressChanged();
}

void CBViewModel::setErrorMessage(const QString& message) {
    if (errorMessage_ == message) return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

void CBViewModel::setStatusMessage(const QString& message) {
    if (statusMessage_ == message) return;
    statusMessage_ = message;
    emit statusMessageChanged();
}

void CBViewModel::setTerrainNotice(const QString& notice) {
    if (terrainNotice_ == notice) return;
    terrainNotice_ = notice;
    emit terrainNoticeChanged();
}

QString CBViewModel::directionTitle() const {
    const std::string_view name = displayName(direction_);
    return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
}

void CBViewModel::setDirection(SignalDirection direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    emit directionChanged();
    emit directionTitleChanged();
    setCoverageResult(coverage_ ? std::optional<CoverageResult>(coverage_->of(direction_)) : std::nullopt);
    setHeatMap(heatMapResult_ ? HeatMapRasterPointer(heatMapResult_, &heatMapResult_->layer(direction_)) : nullptr,
               heatMapNotice_);
}

void CBViewModel::setCoverage(std::optional<DirectedCoverage> coverage) {
    coverage_ = std::move(coverage);
    setCoverageResult(coverage_ ? std::optional<CoverageResult>(coverage_->of(direction_)) : std::nullopt);
}

void CBViewModel::setCoverageResult(std::optional<CoverageResult> result) {
    if (coverageResult_ == result) return;
    coverageResult_ = std::move(result);
    emit coverageResultChanged();
}

void CBViewModel::setProfileDocumentToExport(std::optional<CBProfileDocument> document) {
    if (profileDocumentToExport_ == document) return;
    profileDocumentToExport_ = std::move(document);
    emit profileDocumentToExportChanged();
}

}  // namespace kestrova
