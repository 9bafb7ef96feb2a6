#include "SessionFixture.h"

#include "cb/CBBands.h"
#include "support/ScratchFolder.h"

#include <QSignalSpy>

#include <fstream>
#include <iterator>

namespace kestrova::testing {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

QString qPath(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

// A profile file as another station saved it, without the optional keys.
const char* const stationWithoutPolarization = R"json({
  "antennaID": "antron99", "callsign": "Base 7", "category": "base", "channelNumber": 19,
  "customGainDbi": 0, "customLengthMeters": 1.524, "gainBasis": "manufacturerClaim",
  "latitude": 40.5, "longitude": -105.25, "maxRangeKm": 30, "mountHeightMeters": 9,
  "name": "Ridge base", "powerMode": "custom", "powerWatts": 1500,
  "receiverGainDbi": 0, "receiverHeightMeters": 2, "savedAt": "2026-12-16T06:50:56Z",
  "unitSystem": "Metric (m, km)"
})json";

class Profiles : public SessionFixture {
protected:
    ScratchFolder folder;
};

TEST_F(Profiles, SaveWritesTheDocumentToTheChosenFile) {
    session->beginSaveProfile();
    ASSERT_TRUE(session->profileDocumentToExport().has_value());
    EXPECT_TRUE(session->isPresentingSaveDialog());
    EXPECT_EQ(session->profileDocumentToExport()->profile.name, "CBProfile");
    EXPECT_FALSE(session->profileDocumentToExport()->profile.bandMetrics.has_value());

    const auto file = folder.path() / "station.json";
    session->handleExportResult(ProfileFileOutcome::chosen(qPath(file)));
    EXPECT_EQ(session->statusMessage(), "Saved profile to station.json.");
    EXPECT_TRUE(session->errorMessage().isEmpty());
    EXPECT_FALSE(session->profileDocumentToExport().has_value());
    EXPECT_EQ(CBProfileDocument::read(file).profile.antennaID, "whip107");
}

TEST_F(Profiles, SaveAfterARunCarriesTheBandMetrics) {
    session->runCoverageCalculation();
    waitForRun();
    session->beginSaveProfile();
    ASSERT_TRUE(session->profileDocumentToExport().has_value());
    const auto& metrics = session->profileDocumentToExport()->profile.bandMetrics;
    ASSERT_TRUE(metrics.has_value());
    ASSERT_EQ(metrics->size(), 3u);
    EXPECT_EQ((*metrics)[0].bandLabel, CBBands::strong().label);
}

TEST_F(Profiles, SaveFailuresKeepTheStatusAndTheExistingFile) {
    const auto file = folder.path() / "station.json";
    session->beginSaveProfile();
    session->handleExportResult(ProfileFileOutcome::chosen(qPath(file)));
    const std::string saved = contents(file);
    const QString status = session->statusMessage();

    session->beginSaveProfile();
    session->handleExportResult(ProfileFileOutcome::failed("The volume is read-only."));
    EXPECT_EQ(session->errorMessage(), "Couldn't save profile: The volume is read-only.");
    EXPECT_EQ(session->statusMessage(), status);
    EXPECT_FALSE(session->profileDocumentToExport().has_value());

    session->setCustomGainDbi(std::numeric_limits<double>::infinity());  // cannot be written
    session->beginSaveProfile();
    session->handleExportResult(ProfileFileOutcome::chosen(qPath(file)));
    EXPECT_TRUE(session->errorMessage().startsWith("Couldn't save profile: ")) << session->errorMessage().toStdString();
    EXPECT_EQ(session->statusMessage(), status);
    EXPECT_EQ(contents(file), saved) << "a failed save leaves the old file whole";

    session->setLatitudeText("north");
    session->setIsPresentingSaveDialog(false);
    session->beginSaveProfile();
    EXPECT_EQ(session->errorMessage(), "Enter a valid location before saving a profile.");
    EXPECT_FALSE(session->isPresentingSaveDialog());
    EXPECT_FALSE(session->profileDocumentToExport().has_value());
}

TEST_F(Profiles, LoadAppliesTheWholeProfileAndClearsTheResult) {
    session->runCoverageCalculation();
    waitForRun();
    session->setPowerWatts(2000.0);
    session->powerWattsEdited();
    ASSERT_TRUE(session->showPowerLimitNotice());
    session->setLatitudeText("north");
    session->runCoverageCalculation();  // leaves an error behind
    ASSERT_FALSE(session->errorMessage().isEmpty());

    const auto file = folder.path() / "ridge.json";
    writeText(file, stationWithoutPolarization);
    QSignalSpy result(session.get(), &CBViewModel::coverageResultChanged);
    session->handleImportResult(ProfileFileOutcome::chosen(qPath(file)));

    EXPECT_EQ(session->statusMessage(), "Loaded profile \"Ridge base\".");
    EXPECT_TRUE(session->errorMessage().isEmpty());
    EXPECT_FALSE(session->coverageResult().has_value());
    EXPECT_EQ(result.count(), 1);
    EXPECT_EQ(session->latitudeText(), "40.500000");
    EXPECT_EQ(session->pasteCoordinateText(), "40.500000, -105.250000");
    EXPECT_EQ(session->selectedAntennaID(), "antron99");
    EXPECT_EQ(session->mountHeightMeters(), 9.0) << "taken as saved, not the category default";
    EXPECT_EQ(session->powerWatts(), 1000.0);
    EXPECT_FALSE(session->showPowerLimitNotice());
    EXPECT_EQ(session->receiverPolarization(), CBPolarization::vertical);
    EXPECT_EQ(session->dipoleAxisBearingDegrees(), 90.0);
    EXPECT_EQ(session->unitSystem(), UnitSystem::metric);
    EXPECT_EQ(session->callsign(), "Base 7");
}

TEST_F(Profiles, UnreadableFilesAndDialogErrorsChangeNothing) {
    session->setCallsign("KST 19");
    const CBStation before = session->station();
    std::string metricCaseName = stationWithoutPolarization;
    metricCaseName.replace(metricCaseName.find("Metric (m, km)"), 14, "metric");
    std::string notJson = "{\"name\": ";
    struct Case {
        const char* what;
        std::optional<std::string> text;  // none: no file at all
    };
    const Case cases[] = {{"missing file", std::nullopt}, {"not JSON", notJson}, {"case name", metricCaseName}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = folder.path() / (std::string(c.what) + ".json");
        if (c.text) writeText(file, *c.text);
        session->handleImportResult(ProfileFileOutcome::chosen(qPath(file)));
        EXPECT_TRUE(session->errorMessage().startsWith("Couldn't load profile: ")) << session->errorMessage().toStdString();
        EXPECT_GT(session->errorMessage().size(), QString("Couldn't load profile: ").size());
        EXPECT_EQ(session->station(), before);
        EXPECT_TRUE(session->statusMessage().isEmpty());
    }
    session->handleImportResult(ProfileFileOutcome::failed("The dialog was closed by the system."));
    EXPECT_EQ(session->errorMessage(), "Couldn't load profile: The dialog was closed by the system.");
    EXPECT_EQ(session->station(), before);
}

TEST_F(Profiles, SavedStationLoadsBackUnchanged) {
    session->selectCategory(CBSetupCategory::base);
    session->setSelectedAntennaID("horizontalDipole");
    session->setReceiverPolarization(CBPolarization::horizontal);
    session->setDipoleAxisBearingDegrees(135.0);
    session->setCallsign("KST 19");
    const CBStation saved = session->station();
    const auto file = folder.path() / "dipole.json";
    session->beginSaveProfile();
    session->handleExportResult(ProfileFileOutcome::chosen(qPath(file)));

    CBViewModel other(provider, runs, std::make_unique<FakeLocationSource>());
    other.handleImportResult(ProfileFileOutcome::chosen(qPath(file)));
    EXPECT_EQ(other.station(), saved);
    EXPECT_EQ(other.statusMessage(), "Loaded profile \"CBProfile\".");
}

}  // namespace
}  // namespace kestrova::testing
