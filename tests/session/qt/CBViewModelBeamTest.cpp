// The session's pattern file and beam heading: a file chosen, refused or
// cleared, and the heading the form writes.
#include "SessionFixture.h"

#include "support/ScratchFolder.h"
#include "support/TextFiles.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <string>

namespace kestrova::testing {
namespace {

class Beam : public SessionFixture {
protected:
    QString write(const std::string& name, const std::string& text) {
        writeText(scratch.path() / name, text);
        return QString::fromStdString((scratch.path() / name).string());
    }
    ScratchFolder scratch;
};

// A SPLAT! pattern turned to 30 degrees, 20 dB down at its back.
const std::string turnedBeam = "30\n0 1\n180 0.1\n";

TEST_F(Beam, AChosenFileTurnsAShippedBeamIntoTheCustomAntennaWithThatPattern) {
    session->selectCategory(CBSetupCategory::base);
    session->setSelectedAntennaID("yagi3");
    ASSERT_TRUE(session->isDirectional());
    session->setBeamHeadingDegrees(200.0);

    QSignalSpy file(session.get(), &CBViewModel::patternFileChanged);
    QSignalSpy directional(session.get(), &CBViewModel::isDirectionalChanged);
    QSignalSpy heading(session.get(), &CBViewModel::beamHeadingDegreesChanged);
    const QString path = write("beam.az", turnedBeam);
    EXPECT_TRUE(session->choosePatternFile(path));
    EXPECT_EQ(file.count(), 1);
    EXPECT_EQ(directional.count(), 1);
    EXPECT_EQ(heading.count(), 1);
    EXPECT_EQ(session->selectedAntennaID(), "custom");
    EXPECT_EQ(session->patternFile(), path);
    EXPECT_TRUE(session->isDirectional());
    EXPECT_EQ(session->beamHeadingDegrees(), 30.0) << "the file's own rotation";
    ASSERT_TRUE(session->setup().pattern);
    EXPECT_NEAR(session->setup().gainOffsetDb(210.0), -20.0, 1e-9) << "its back, behind 30 degrees";
    EXPECT_EQ(session->errorMessage(), "");

    // The comparison follows: the custom beam is listed, with its figures toward the heading.
    const auto rows = session->antennaComparison();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().id(), "custom");
    EXPECT_TRUE(rows.back().isSelected);
    EXPECT_EQ(rows.back().note, "beam \u2014 figures are toward the heading; 20.0 dB less behind it");
}

TEST_F(Beam, AFileThatCantBeReadIsItsOneLineAndTheStationStaysAsItWas) {
    session->setSelectedAntennaID("custom");
    ASSERT_TRUE(session->choosePatternFile(write("good.az", turnedBeam)));
    session->setBeamHeadingDegrees(75.0);
    const CBStation before = session->station();

    std::string million;
    for (int i = 0; i < 1'000'000; ++i) million += "0\n";
    const struct {
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        {"nan.az", "0\n0 nan\n", "Pattern file nan.az: line 2: the field \"nan\" is not a number"},
        {"negative.az", "0\n0 1\n90 -0.2\n", "Pattern file negative.az: line 3: the field -0.2 is negative"},
        {"million.ant", million, "Pattern file million.ant: is 1953 KiB, far larger than a pattern file"},
        {"notes.txt", "0\n", "Pattern file notes.txt: is not a pattern file (.az, .ant, .msi or .pln)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QSignalSpy file(session.get(), &CBViewModel::patternFileChanged);
        EXPECT_FALSE(session->choosePatternFile(write(c.file, c.text)));
        EXPECT_EQ(session->errorMessage().toStdString(), c.message);
        EXPECT_EQ(session->station(), before);
        EXPECT_EQ(file.count(), 0);
    }
    EXPECT_FALSE(session->choosePatternFile(QString::fromStdString((scratch.path() / "gone.ant").string())));
    EXPECT_EQ(session->errorMessage(), "Pattern file gone.ant: not found, or not a file");
    EXPECT_EQ(session->station(), before);

    EXPECT_TRUE(session->choosePatternFile(write("again.az", turnedBeam)));
    EXPECT_EQ(session->errorMessage(), "") << "a file read clears the line";
}

TEST_F(Beam, ClearingTheFileLeavesAnOmnidirectionalCustomAntennaAndKeepsTheHeading) {
    session->setSelectedAntennaID("custom");
    ASSERT_TRUE(session->choosePatternFile(write("beam.az", turnedBeam)));
    session->setBeamHeadingDegrees(120.0);
    QSignalSpy directional(session.get(), &CBViewModel::isDirectionalChanged);
    QSignalSpy setup(session.get(), &CBViewModel::setupChanged);
    session->clearPatternFile();
    EXPECT_EQ(directional.count(), 1);
    EXPECT_EQ(setup.count(), 1);
    EXPECT_EQ(session->patternFile(), "");
    EXPECT_FALSE(session->isDirectional());
    EXPECT_FALSE(session->setup().pattern);
    EXPECT_EQ(session->selectedAntennaID(), "custom");
    EXPECT_EQ(session->beamHeadingDegrees(), 120.0);
}

TEST_F(Beam, TheHeadingTakesOffWholeTurnsAndIgnoresWhatIsNotANumber) {
    const struct {
        double typed;
        double kept;
    } cases[] = {
        {45.5, 45.5},   {450.0, 90.0}, {-90.0, 270.0}, {360.0, 0.0}, {-720.0, 0.0},
        {-1e-20, 0.0},  {std::nan(""), 0.0}, {std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        session->setBeamHeadingDegrees(0.0);
        session->setBeamHeadingDegrees(c.typed);
        EXPECT_EQ(session->beamHeadingDegrees(), c.kept);
    }
}

TEST_F(Beam, TurningTheBeamDropsTheHeatMapOfTheResultShown) {
    session->selectCategory(CBSetupCategory::base);
    session->setSelectedAntennaID("quad2");
    session->setMaxRangeKm(2.0);
    session->setHeatMapWanted(true);
    session->runCoverageCalculation();
    waitForRun();
    ASSERT_TRUE(session->heatMap()) << session->errorMessage().toStdString();
    session->setBeamHeadingDegrees(90.0);
    EXPECT_FALSE(session->heatMap()) << "it was made for the beam toward north";
    EXPECT_TRUE(session->coverageResult()) << "the wedges stay, as for any change";
}

}  // namespace
}  // namespace kestrova::testing
