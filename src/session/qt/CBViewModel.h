#pragma once

#include "cb/CBSetup.h"
#include "engine/DirectedCoverage.h"
#include "engine/SignalDirection.h"
#include "engine/ElevationProviding.h"
#include "heatmap/HeatMapCalculator.h"
#include "elevation/PostSpacing.h"
#include "heatmap/HeatMapInputs.h"
#include "heatmap/HeatMapRaster.h"
#include "session/CBAntennaComparison.h"
#include "session/CBProfileDocument.h"
#include "session/CBStation.h"
#include "session/qt/DeviceLocationService.h"
#include "session/qt/JobSlot.h"
#include "session/qt/ProfileFileOutcome.h"
#include "session/qt/SessionMetaTypes.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrova {

// The station session behind one window: a CBStation value with notifying
// properties, the run state, and the operations of the form. Every rule comes
// from CBStation and its companions; this class only stores, notifies and wires.
// A property notifies only when its value really changes; a derived property
// notifies whenever one of the fields it derives from changes. Optional texts
// are empty when absent (no message is ever empty).
//
// The heat map belongs to the result shown: while it is wanted, a run makes it
// right after the coverage (the result shows first, the progress covers both),
// and wanting it once a run has ended makes it for that run's station. A change
// of that station drops it, as a new run does; a stopped run leaves none.
//
// Threads: an object of the interface thread; every read, write and operation
// happens there. A coverage run (and its heat map) works on its own copies off
// that thread and reports back through `jobs`; a change of the station it was
// started for, or destroying the session, stops it and drops everything it
// still reports. A heat map export writes off that thread too.
class CBViewModel : public QObject {
    Q_OBJECT
    // Station fields.
    Q_PROPERTY(QString latitudeText READ latitudeText WRITE setLatitudeText NOTIFY latitudeTextChanged)
    Q_PROPERTY(QString longitudeText READ longitudeText WRITE setLongitudeText NOTIFY longitudeTextChanged)
    Q_PROPERTY(QString pasteCoordinateText READ pasteCoordinateText WRITE setPasteCoordinateText NOTIFY
                   pasteCoordinateTextChanged)
    Q_PROPERTY(kestrova::UnitSystem unitSystem READ unitSystem WRITE setUnitSystem NOTIFY unitSystemChanged)
    Q_PROPERTY(kestrova::CBSetupCategory category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(QString selectedAntennaID READ selectedAntennaID WRITE setSelectedAntennaID NOTIFY
                   selectedAntennaIDChanged)
    Q_PROPERTY(kestrova::CBGainBasis gainBasis READ gainBasis WRITE setGainBasis NOTIFY gainBasisChanged)
    Q_PROPERTY(double customLengthMeters READ customLengthMeters WRITE setCustomLengthMeters NOTIFY
                   customLengthMetersChanged)
    Q_PROPERTY(double customGainDbi READ customGainDbi WRITE setCustomGainDbi NOTIFY customGainDbiChanged)
    Q_PROPERTY(double mountHeightMeters READ mountHeightMeters WRITE setMountHeightMeters NOTIFY
                   mountHeightMetersChanged)
    Q_PROPERTY(kestrova::CBPowerMode powerMode READ powerMode WRITE setPowerMode NOTIFY powerModeChanged)
    Q_PROPERTY(double powerWatts READ powerWatts WRITE setPowerWatts NOTIFY powerWattsChanged)
    Q_PROPERTY(kestrova::CBBandPlan bandPlan READ bandPlan WRITE setBandPlan NOTIFY bandPlanChanged)
    Q_PROPERTY(qint64 channelNumber READ channelNumber WRITE setChannelNumber NOTIFY channelNumberChanged)
    Q_PROPERTY(QString channelSet READ channelSet WRITE setChannelSet NOTIFY channelSetChanged)
    Q_PROPERTY(double maxRangeKm READ maxRangeKm WRITE setMaxRangeKm NOTIFY maxRangeKmChanged)
    Q_PROPERTY(double receiverHeightMeters READ receiverHeightMeters WRITE setReceiverHeightMeters NOTIFY
                   receiverHeightMetersChanged)
    Q_PROPERTY(double receiverGainDbi READ receiverGainDbi WRITE setReceiverGainDbi NOTIFY receiverGainDbiChanged)
    // Added to every model's predicted level (CBStation::calibrationDb); typed, or
    // applied from signal reports with the number of reports it came from.
    Q_PROPERTY(double calibrationDb READ calibrationDb WRITE setCalibrationDb NOTIFY calibrationDbChanged)
    Q_PROPERTY(qint64 calibrationReportCount READ calibrationReportCount NOTIFY calibrationReportCountChanged)
    Q_PROPERTY(kestrova::CBPolarization receiverPolarization READ receiverPolarization WRITE
                   setReceiverPolarization NOTIFY receiverPolarizationChanged)
    Q_PROPERTY(kestrova::CBPowerMode receiverPowerMode READ receiverPowerMode WRITE setReceiverPowerMode NOTIFY
                   receiverPowerModeChanged)
    Q_PROPERTY(double receiverPowerWatts READ receiverPowerWatts WRITE setReceiverPowerWatts NOTIFY
                   receiverPowerWattsChanged)
    Q_PROPERTY(double dipoleAxisBearingDegrees READ dipoleAxisBearingDegrees WRITE setDipoleAxisBearingDegrees
                   NOTIFY dipoleAxisBearingDegreesChanged)
    Q_PROPERTY(kestrova::CBPredictionModel predictionModel READ predictionModel WRITE setPredictionModel NOTIFY
                   predictionModelChanged)
    Q_PROPERTY(kestrova::CBGround ground READ ground WRITE setGround NOTIFY groundChanged)
    Q_PROPERTY(kestrova::CBRadioClimate climate READ climate WRITE setClimate NOTIFY climateChanged)
    // The custom antenna's pattern file as chosen (empty: none); it notifies when
    // the pattern read from it changes too. Set through choosePatternFile.
    Q_PROPERTY(QString patternFile READ patternFile NOTIFY patternFileChanged)
    // Where a directional antenna's front points, degrees true, in [0, 360).
    Q_PROPERTY(double beamHeadingDegrees READ beamHeadingDegrees WRITE setBeamHeadingDegrees NOTIFY
                   beamHeadingDegreesChanged)
    Q_PROPERTY(QString callsign READ callsign WRITE setCallsign NOTIFY callsignChanged)
    Q_PROPERTY(QString contactNotes READ contactNotes WRITE setContactNotes NOTIFY contactNotesChanged)
    // Session state.
    Q_PROPERTY(bool showPowerLimitNotice READ showPowerLimitNotice WRITE setShowPowerLimitNotice NOTIFY
                   showPowerLimitNoticeChanged)
    Q_PROPERTY(bool isCalculating READ isCalculating NOTIFY isCalculatingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    // One line on terrain the last run had to make up (missing cells, voids); empty
    // when it had none to make up, and while a run is going.
    Q_PROPERTY(QString terrainNotice READ terrainNotice NOTIFY terrainNoticeChanged)
    Q_PROPERTY(std::optional<kestrova::CoverageResult> coverageResult READ coverageResult NOTIFY
                   coverageResultChanged)
    // Whether runs make the heat map too (the map shows it).
    // Which way the wedges and the heat map give the level; the legend's title says which.
    Q_PROPERTY(kestrova::SignalDirection direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(QString directionTitle READ directionTitle NOTIFY directionTitleChanged)
    Q_PROPERTY(bool heatMapWanted READ heatMapWanted WRITE setHeatMapWanted NOTIFY heatMapWantedChanged)
    // The heat map of the result shown; none while not made, or once the station changed.
    Q_PROPERTY(kestrova::HeatMapRasterPointer heatMap READ heatMap NOTIFY heatMapChanged)
    // One line when the heat map's grid skips terrain posts; empty otherwise.
    Q_PROPERTY(QString heatMapNotice READ heatMapNotice NOTIFY heatMapNoticeChanged)
    Q_PROPERTY(bool isPresentingSaveDialog READ isPresentingSaveDialog WRITE setIsPresentingSaveDialog NOTIFY
                   isPresentingSaveDialogChanged)
    Q_PROPERTY(bool isPresentingLoadDialog READ isPresentingLoadDialog WRITE setIsPresentingLoadDialog NOTIFY
                   isPresentingLoadDialogChanged)
    Q_PROPERTY(std::optional<kestrova::CBProfileDocument> profileDocumentToExport READ profileDocumentToExport
                   NOTIFY profileDocumentToExportChanged)
    Q_PROPERTY(kestrova::DeviceLocationService* locationService READ locationService CONSTANT)
    // Derived values.
    Q_PROPERTY(std::optional<kestrova::GeoCoordinate> siteLocation READ siteLocation NOTIFY siteLocationChanged)
    Q_PROPERTY(kestrova::CBAntenna antenna READ antenna NOTIFY antennaChanged)
    Q_PROPERTY(kestrova::CBSetup setup READ setup NOTIFY setupChanged)
    // Whether the antenna has a pattern to turn (a shipped beam, or a custom antenna with its file).
    Q_PROPERTY(bool isDirectional READ isDirectional NOTIFY isDirectionalChanged)
    Q_PROPERTY(double customLengthDisplay READ customLengthDisplay WRITE setCustomLengthDisplay NOTIFY
                   customLengthDisplayChanged)
    Q_PROPERTY(double mountHeightDisplay READ mountHeightDisplay WRITE setMountHeightDisplay NOTIFY
                   mountHeightDisplayChanged)
    Q_PROPERTY(double receiverHeightDisplay READ receiverHeightDisplay WRITE setReceiverHeightDisplay NOTIFY
                   receiverHeightDisplayChanged)
    Q_PROPERTY(double maxRangeDisplay READ maxRangeDisplay WRITE setMaxRangeDisplay NOTIFY maxRangeDisplayChanged)
    Q_PROPERTY(std::vector<kestrova::ComparisonRow> antennaComparison READ antennaComparison NOTIFY
                   antennaComparisonChanged)

public:
    // The spacing of the terrain posts held around a point (a terrain model's, or
    // the provider's tile there), or none; called off the interface thread, by the
    // run's job, and gives up with CoverageCancelled once the stop is requested
    // (the first look-up may look through the terrain folders).
    using PostSpacingSource =
        std::function<std::optional<TerrainPostSpacing>(const GeoCoordinate&, const std::stop_token&)>;
    // Of the terrain, when the source can't tell: three-arc-second posts.
    static constexpr double fallbackPostSpacingArcSeconds = kestrova::fallbackPostSpacingArcSeconds;

    // `jobs` must outlive the session. The location source is the platform's
    // (QtLocationSource) or a test's.
    CBViewModel(std::shared_ptr<ElevationProviding> elevationProvider, BackgroundJobs& jobs,
                std::unique_ptr<LocationSource> locationSource, QObject* parent = nullptr);
    ~CBViewModel() override;

    const CBStation& station() const { return station_; }
    const std::shared_ptr<ElevationProviding>& elevationProvider() const { return elevationProvider_; }
    // The terrain later runs and contact checks read (a run in hand keeps its own).
    void setElevationProvider(std::shared_ptr<ElevationProviding> provider) {
        elevationProvider_ = std::move(provider);
    }
    DeviceLocationService* locationService() { return &locationService_; }

    QString latitudeText() const { return QString::fromStdString(station_.latitudeText); }
    QString longitudeText() const { return QString::fromStdString(station_.longitudeText); }
    QString pasteCoordinateText() const { return QString::fromStdString(station_.pasteCoordinateText); }
    UnitSystem unitSystem() const { return station_.unitSystem; }
    CBSetupCategory category() const { return station_.category; }
    QString selectedAntennaID() const { return QString::fromStdString(station_.selectedAntennaID); }
    CBGainBasis gainBasis() const { return station_.gainBasis; }
    double customLengthMeters() const { return station_.customLengthMeters; }
    double customGainDbi() const { return station_.customGainDbi; }
    double mountHeightMeters() const { return station_.mountHeightMeters; }
    CBPowerMode powerMode() const { return station_.powerMode; }
    double powerWatts() const { return station_.powerWatts; }
    CBBandPlan bandPlan() const { return station_.bandPlan; }
    qint64 channelNumber() const { return station_.channelNumber; }
    QString channelSet() const { return QString::fromStdString(station_.channelSet); }
    double maxRangeKm() const { return station_.maxRangeKm; }
    double receiverHeightMeters() const { return station_.receiverHeightMeters; }
    double receiverGainDbi() const { return station_.receiverGainDbi; }
    double calibrationDb() const { return station_.calibrationDb; }
    qint64 calibrationReportCount() const { return station_.calibrationReportCount; }
    CBPolarization receiverPolarization() const { return station_.receiverPolarization; }
    CBPowerMode receiverPowerMode() const { return station_.receiverPowerMode; }
    double receiverPowerWatts() const { return station_.receiverPowerWatts; }
    double dipoleAxisBearingDegrees() const { return station_.dipoleAxisBearingDegrees; }
    CBPredictionModel predictionModel() const { return station_.predictionModel; }
    CBGround ground() const { return station_.ground; }
    CBRadioClimate climate() const { return station_.climate; }
    QString patternFile() const { return QString::fromStdString(station_.patternFile); }
    double beamHeadingDegrees() const { return station_.beamHeadingDegrees; }
    QString callsign() const { return QString::fromStdString(station_.callsign); }
    QString contactNotes() const { return QString::fromStdString(station_.contactNotes); }

    void setLatitudeText(const QString& text);
    void setLongitudeText(const QString& text);
    void setPasteCoordinateText(const QString& text);
    void setUnitSystem(UnitSystem system);
    void setCategory(CBSetupCategory category);
    void setSelectedAntennaID(const QString& id);
    void setGainBasis(CBGainBasis basis);
    void setCustomLengthMeters(double meters);
    void setCustomGainDbi(double dbi);
    void setMountHeightMeters(double meters);
    void setPowerMode(CBPowerMode mode);
    void setPowerWatts(double watts);
    void setBandPlan(CBBandPlan plan);
    void setChannelNumber(qint64 number);
    void setChannelSet(const QString& set);
    void setMaxRangeKm(double km);
    void setReceiverHeightMeters(double meters);
    void setReceiverGainDbi(double dbi);
    // A typed calibration: from no reports.
    void setCalibrationDb(double db);
    // A calibration worked out from `reportCount` signal reports.
    void applyCalibration(double db, qint64 reportCount);
    void setReceiverPolarization(CBPolarization polarization);
    void setReceiverPowerMode(CBPowerMode mode);
    void setReceiverPowerWatts(double watts);
    void setDipoleAxisBearingDegrees(double degrees);
    void setPredictionModel(CBPredictionModel model);
    void setGround(CBGround ground);
    void setClimate(CBRadioClimate climate);
    // Whole turns are taken off; a number that is not finite changes nothing.
    void setBeamHeadingDegrees(double degrees);
    void setCallsign(const QString& callsign);
    void setContactNotes(const QString& notes);

    bool showPowerLimitNotice() const { return showPowerLimitNotice_; }
    bool isCalculating() const { return isCalculating_; }
    double progress() const { return progress_; }
    QString errorMessage() const { return errorMessage_; }
    QString statusMessage() const { return statusMessage_; }
    QString terrainNotice() const { return terrainNotice_; }
    // The result shown: the run's coverage in the chosen direction.
    const std::optional<CoverageResult>& coverageResult() const { return coverageResult_; }
    // The run's coverage in all three directions.
    const std::optional<DirectedCoverage>& coverage() const { return coverage_; }
    SignalDirection direction() const { return direction_; }
    QString directionTitle() const;
    // Shows the chosen direction's wedges and heat map (of the same run: nothing is computed again).
    void setDirection(SignalDirection direction);
    bool heatMapWanted() const { return heatMapWanted_; }
    // The heat map in the chosen direction.
    const HeatMapRasterPointer& heatMap() const { return heatMap_; }
    QString heatMapNotice() const { return heatMapNotice_; }
    bool isPresentingSaveDialog() const { return isPresentingSaveDialog_; }
    bool isPresentingLoadDialog() const { return isPresentingLoadDialog_; }
    const std::optional<CBProfileDocument>& profileDocumentToExport() const { return profileDocumentToExport_; }

    void setShowPowerLimitNotice(bool shown);
    void setHeatMapWanted(bool wanted);
    // Where heat maps learn the terrain's post spacing; without a source they
    // take fallbackPostSpacingArcSeconds.
    void setPostSpacingSource(PostSpacingSource source);
    // For other heat maps of this station (a relay search): the source above and
    // the calculator on the jobs' fan-out pool.
    const PostSpacingSource& postSpacingSource() const { return postSpacing_; }
    const HeatMapCalculator& heatMapCalculator() const { return heatMapCalculator_; }
    void setIsPresentingSaveDialog(bool presenting);
    void setIsPresentingLoadDialog(bool presenting);

    std::optional<GeoCoordinate> siteLocation() const { return station_.siteLocation(); }
    CBAntenna antenna() const { return station_.antenna(); }
    CBSetup setup() const { return station_.setup(); }
    bool isDirectional() const { return station_.isDirectional(); }
    double customLengthDisplay() const;
    double mountHeightDisplay() const;
    double receiverHeightDisplay() const;
    double maxRangeDisplay() const;
    void setCustomLengthDisplay(double value);
    void setMountHeightDisplay(double value);
    void setReceiverHeightDisplay(double value);
    void setMaxRangeDisplay(double value);
    std::vector<ComparisonRow> antennaComparison() const;

    // Form handlers.
    Q_INVOKABLE void selectCategory(kestrova::CBSetupCategory category);
    Q_INVOKABLE void selectPowerMode(kestrova::CBPowerMode mode);
    // The other station's power type and its default watts.
    Q_INVOKABLE void selectReceiverPowerMode(kestrova::CBPowerMode mode);
    // The band plan's rule: a channel the new plan lacks gives way to its channel 19.
    Q_INVOKABLE void selectBandPlan(kestrova::CBBandPlan plan);
    // The plan's channel of that key ("19", "CEPT19"); false, and nothing changes, when it has none.
    Q_INVOKABLE bool selectChannel(const QString& key);
    Q_INVOKABLE void powerWattsEdited();
    // Reads the pattern file the user chose (small and bounded: here, as a profile
    // is) and gives it to the custom antenna, which becomes the one selected.
    // False when it can't be read: errorMessage is its one line and the station
    // stays as it was.
    Q_INVOKABLE bool choosePatternFile(const QString& filePath);
    // The custom antenna goes on without a pattern file.
    Q_INVOKABLE void clearPatternFile();
    Q_INVOKABLE void applyPastedCoordinate();
    Q_INVOKABLE void applyDeviceLocation(const kestrova::GeoCoordinate& coordinate);
    // Checks the station, then starts a run off this thread; the outcome lands in
    // coverageResult or errorMessage, then isCalculating falls. A run whose
    // station (site, setup or receiver) changes meanwhile stops and shows nothing.
    Q_INVOKABLE void runCoverageCalculation();
    // A click on a comparison row: selects its antenna and starts a run, unless a
    // run is going (then it does nothing).
    Q_INVOKABLE void selectComparisonRow(const QString& antennaID);

    // Profiles. beginSaveProfile prepares the document and raises the save dialog
    // flag; the outcomes of the dialogs come back through the two handlers. The
    // save handler writes the document (atomically) to the chosen file.
    Q_INVOKABLE void beginSaveProfile();
    void handleExportResult(const ProfileFileOutcome& outcome);
    void handleImportResult(const ProfileFileOutcome& outcome);

    // Writes the heat map to `filePath` off this thread: a GeoTIFF for a name
    // ending in .tif or .tiff, a KMZ with `legendPng` as its legend for .kmz.
    // statusMessage says where once it is written; errorMessage says why not
    // (no heat map, another kind of name, the writer's reason), and a file that
    // can't be written stays as it was.
    void exportHeatMap(const QString& filePath, std::vector<std::uint8_t> legendPng);

    // The email draft to the configured contact address, or none (errorMessage
    // then says why).
    std::optional<QString> buildContactEmailURL();
    // The draft could not be handed to a mail client: errorMessage says so and
    // names the contact address.
    Q_INVOKABLE void reportEmailNotOpened();

signals:
    void latitudeTextChanged();
    void longitudeTextChanged();
    void pasteCoordinateTextChanged();
    void unitSystemChanged();
    void categoryChanged();
    void selectedAntennaIDChanged();
    void gainBasisChanged();
    void customLengthMetersChanged();
    void customGainDbiChanged();
    void mountHeightMetersChanged();
    void powerModeChanged();
    void powerWattsChanged();
    void bandPlanChanged();
    void channelNumberChanged();
    void channelSetChanged();
    void maxRangeKmChanged();
    void receiverHeightMetersChanged();
    void receiverGainDbiChanged();
    void calibrationDbChanged();
    void calibrationReportCountChanged();
    void receiverPolarizationChanged();
    void receiverPowerModeChanged();
    void receiverPowerWattsChanged();
    void dipoleAxisBearingDegreesChanged();
    void predictionModelChanged();
    void groundChanged();
    void climateChanged();
    void patternFileChanged();
    void beamHeadingDegreesChanged();
    void callsignChanged();
    void contactNotesChanged();

    void showPowerLimitNoticeChanged();
    void isCalculatingChanged();
    void progressChanged();
    void errorMessageChanged();
    void statusMessageChanged();
    void terrainNoticeChanged();
    void coverageResultChanged();
    void directionChanged();
    void directionTitleChanged();
    void heatMapWantedChanged();
    void heatMapChanged();
    void heatMapNoticeChanged();
    void isPresentingSaveDialogChanged();
    void isPresentingLoadDialogChanged();
    void profileDocumentToExportChanged();

    void siteLocationChanged();
    void antennaChanged();
    void setupChanged();
    void isDirectionalChanged();
    void customLengthDisplayChanged();
    void mountHeightDisplayChanged();
    void receiverHeightDisplayChanged();
    void maxRangeDisplayChanged();
    void antennaComparisonChanged();

private:
    // Applies `edit` to the station, then emits the signal of every field that
    // changed and of every derived value that depends on one of them.
    template <class Edit>
    void editStation(Edit&& edit) {
        const CBStation before = station_;
        edit(station_);
        announceChanges(before);
    }
    void announceChanges(const CBStation& before);

    void setIsCalculating(bool calculating);
    void setProgress(double fraction);
    void setErrorMessage(const QString& message);
    void setStatusMessage(const QString& message);
    void setTerrainNotice(const QString& notice);
    // Keeps the run's coverage and shows its chosen direction.
    void setCoverage(std::optional<DirectedCoverage> coverage);
    void setCoverageResult(std::optional<CoverageResult> result);
    // Keeps the run's heat map and shows its chosen direction, with its grid's notice.
    void setHeatMapResult(std::shared_ptr<const HeatMapResult> heatMap);
    void setHeatMap(HeatMapRasterPointer heatMap, const QString& notice = {});
    void setProfileDocumentToExport(std::optional<CBProfileDocument> document);

    // What a run is started for, what it makes, and what it hands back.
    struct RunInputs {
        CBSetup setup;
        SiteParameters parameters;
    };
    enum class RunParts { coverage, coverageAndHeatMap, heatMap };
    struct RunInHand {
        RunInputs inputs;
        RunParts parts = RunParts::coverage;
        bool coverageShown = false;  // its coverage has landed; the heat map is still being made
    };
    struct RunOutcome {
        std::optional<DirectedCoverage> result;  // none when it landed earlier, or was not made
        std::string terrainNotice;
        std::shared_ptr<const HeatMapResult> heatMap;
    };
    // Queues a run and marks it in hand and calculating; false, with the error
    // shown, when it could not be queued.
    bool startRun(const RunInputs& inputs, RunParts parts);
    void queueRun(const RunInputs& inputs, RunParts parts);
    // Where a run's reports and outcome land, on this thread.
    void coverageLanded(DirectedCoverage result);
    void runSucceeded(RunOutcome outcome);
    void runFailed(std::exception_ptr error);
    // Starts the heat map of the result shown when it is wanted and still missing.
    void makeMissingHeatMap();
    // Whether the station still is the one `inputs` describe.
    bool stationMatches(const RunInputs& inputs) const;
    // Stops the run in hand when the station no longer matches what it was started for.
    void dropRunIfStale();
    // Drops the heat map (and forgets the result's station) once the station changed.
    void dropHeatMapIfStale();

    std::shared_ptr<ElevationProviding> elevationProvider_;
    DeviceLocationService locationService_;
    CBStation station_;

    bool showPowerLimitNotice_ = false;
    bool isCalculating_ = false;
    double progress_ = 0.0;
    QString errorMessage_;
    QString statusMessage_;
    QString terrainNotice_;
    std::optional<DirectedCoverage> coverage_;
    std::optional<CoverageResult> coverageResult_;  // coverage_ in direction_
    SignalDirection direction_ = SignalDirection::heard;
    bool heatMapWanted_ = false;
    std::shared_ptr<const HeatMapResult> heatMapResult_;
    HeatMapRasterPointer heatMap_;  // heatMapResult_ in direction_
    QString heatMapNotice_;
    bool isPresentingSaveDialog_ = false;
    bool isPresentingLoadDialog_ = false;
    std::optional<CBProfileDocument> profileDocumentToExport_;

    PostSpacingSource postSpacing_;
    HeatMapCalculator heatMapCalculator_;    // on the jobs' fan-out pool, which the coverage runs share
    std::optional<RunInputs> resultInputs_;  // of the result shown, while the station still matches
    std::optional<RunInHand> runInHand_;
    JobSlot<QString> export_;  // the file name written
    JobSlot<RunOutcome> run_;  // last: stopped first, while the fields above still exist
};

}  // namespace kestrova
