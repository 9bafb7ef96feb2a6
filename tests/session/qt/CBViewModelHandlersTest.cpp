#include "SessionFixture.h"

#include "session/ContactAddress.h"

#include <QSignalSpy>

namespace kestrova::testing {
namespace {

using Handlers = SessionFixture;

TEST_F(Handlers, SelectCategorySwitchesCatalogueAntennaAndResetsMountHeight) {
    session->selectCategory(CBSetupCategory::base);
    EXPECT_EQ(session->selectedAntennaID(), "antron99");
    EXPECT_EQ(session->mountHeightMeters(), 7.62);

    session->setMountHeightMeters(12.0);
    QSignalSpy mount(session.get(), &CBViewModel::mountHeightMetersChanged);
    session->selectCategory(CBSetupCategory::base);
    EXPECT_EQ(session->mountHeightMeters(), 7.62) << "the same category still resets the mount height";
    EXPECT_EQ(mount.count(), 1);

    session->setSelectedAntennaID("custom");
    session->selectCategory(CBSetupCategory::mobile);
    EXPECT_EQ(session->selectedAntennaID(), "custom");
    EXPECT_EQ(session->mountHeightMeters(), 1.524);
}

TEST_F(Handlers, PowerTypeAndTypedPowerFollowTheLimit) {
    struct Step {
        const char* what;
        std::function<void(CBViewModel&)> act;
        double watts;
        bool notice;
    };
    const Step steps[] = {
        {"1500 W typed", [](CBViewModel& s) { s.setPowerWatts(1500.0); s.powerWattsEdited(); }, 1000.0, true},
        {"SSB chosen", [](CBViewModel& s) { s.selectPowerMode(CBPowerMode::ssbPEP); }, 12.0, false},
        {"1000 W typed", [](CBViewModel& s) { s.setPowerWatts(1000.0); s.powerWattsEdited(); }, 1000.0, false},
        {"2000 W typed", [](CBViewModel& s) { s.setPowerWatts(2000.0); s.powerWattsEdited(); }, 1000.0, true},
        {"custom chosen", [](CBViewModel& s) { s.selectPowerMode(CBPowerMode::custom); }, 1000.0, false},
        {"AM chosen", [](CBViewModel& s) { s.selectPowerMode(CBPowerMode::amCarrier); }, 4.0, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*session);
        EXPECT_EQ(session->powerWatts(), step.watts);
        EXPECT_EQ(session->showPowerLimitNotice(), step.notice);
    }
}

TEST_F(Handlers, PasteRefusalQuotesTheTextAndSuccessNormalisesIt) {
    session->setPasteCoordinateText("36.578581, -118.291995\n");
    session->applyPastedCoordinate();
    EXPECT_EQ(session->errorMessage(),
              "Couldn't read \"36.578581, -118.291995\n\" as coordinates. Expected something like 36.578581, "
              "-118.291995.");
    EXPECT_EQ(session->station(), [] {
        CBStation expected;
        expected.pasteCoordinateText = "36.578581, -118.291995\n";
        return expected;
    }());

    session->setPasteCoordinateText("36.578581,-118.291995");
    session->applyPastedCoordinate();
    EXPECT_TRUE(session->errorMessage().isEmpty());
    EXPECT_EQ(session->latitudeText(), "36.578581");
    EXPECT_EQ(session->longitudeText(), "-118.291995");
    EXPECT_EQ(session->pasteCoordinateText(), "36.578581, -118.291995");

    session->setPasteCoordinateText("40.5, -105");
    session->applyPastedCoordinate();
    EXPECT_EQ(session->latitudeText(), "40.500000");
    EXPECT_EQ(session->longitudeText(), "-105.000000");
    EXPECT_EQ(session->pasteCoordinateText(), "40.500000, -105.000000");
}

TEST_F(Handlers, DeviceLocationFillsTheTextsAndClearsTheError) {
    session->setPasteCoordinateText("junk");
    session->applyPastedCoordinate();
    ASSERT_FALSE(session->errorMessage().isEmpty());
    session->applyDeviceLocation(GeoCoordinate{51.5, -0.1276});
    EXPECT_EQ(session->latitudeText(), "51.500000");
    EXPECT_EQ(session->longitudeText(), "-0.127600");
    EXPECT_EQ(session->pasteCoordinateText(), "junk");
    EXPECT_TRUE(session->errorMessage().isEmpty());
}

TEST_F(Handlers, ComparisonListFollowsTheStation) {
    EXPECT_EQ(session->antennaComparison(), CBAntennaComparison::rows(CBStation{}));
    session->selectCategory(CBSetupCategory::base);
    EXPECT_EQ(session->antennaComparison(), CBAntennaComparison::rows(session->station()));
    EXPECT_EQ(session->antennaComparison().size(), 5u);  // three catalogue antennas, two beams
}

TEST_F(Handlers, EmailDraftGoesToTheConfiguredAddress) {
    session->setCallsign("KST 19");
    session->setPasteCoordinateText("junk");
    session->applyPastedCoordinate();
    const auto url = session->buildContactEmailURL();
    ASSERT_TRUE(url.has_value());
    EXPECT_TRUE(url->startsWith(QStringLiteral("mailto:") + QString::fromStdString(std::string(configuredContactAddress())) +
                                "?subject=Kestrova%20results%20%E2%80%94%20KST%2019&body=Callsign%20%2F%20handle"))
        << url->toStdString();
    EXPECT_TRUE(session->errorMessage().isEmpty()) << "a draft clears the last error";

    session->setLatitudeText("north");
    EXPECT_FALSE(session->buildContactEmailURL().has_value());
    EXPECT_EQ(session->errorMessage(), "Enter a valid location before emailing results.");
}

}  // namespace
}  // namespace kestrova::testing
