#include "SessionFixture.h"

#include "cb/ContactReportText.h"
#include "geodesy/CoordinateParsing.h"
#include "geodesy/GeoMath.h"
#include "session/qt/ContactCheckViewModel.h"
#include "support/TestWorkerCount.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <cmath>
#include <functional>
#include <optional>
#include <thread>

namespace kestrova::testing {
namespace {

// A station session with its contact check, over `terrain`.
class ContactFixture : public SessionFixture {
protected:
    explicit ContactFixture(std::shared_ptr<ElevationProviding> terrain = std::make_shared<FlatElevation>(0.0))
        : SessionFixture(std::move(terrain)), check(std::make_unique<ContactCheckViewModel>(*session, runs)) {}
    ~ContactFixture() override {
        check.reset();
        EXPECT_TRUE(runs.stopAll(std::chrono::seconds(30)));
    }

    GeoCoordinate site() const { return *session->siteLocation(); }
    // The point `km` kilometres north of the station, as the target field shows it.
    GeoCoordinate northOfSite(double km) const {
        return *CoordinateParsing::parse(CoordinateParsing::format(GeoMath::destination(site(), 0.0, km * 1000.0)));
    }
    void waitForCheck() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !check->isChecking(); }, 60000)) << "the check never ended";
    }
    // The report the core gives for the session's current station and `target`.
    ContactReport expectedReport(const GeoCoordinate& target) {
        return checkContact(session->setup(), *session->station().siteParameters(), target, *provider);
    }

    std::unique_ptr<ContactCheckViewModel> check;
};

// Terrain that takes its time, so that a check is still going when the test acts.
std::shared_ptr<CountingElevation> slowCheckTerrain() {
    return std::make_shared<CountingElevation>(std::make_shared<FunctionElevation>([](const GeoCoordinate&) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return 0.0;
    }));
}

using ContactCheck = ContactFixture;

TEST_F(ContactCheck, AnAppliedCoordinateIsCheckedOffTheInterfaceThreadAndReportedOnIt) {
    const GeoCoordinate target = northOfSite(10.0);
    bool offThread = false;
    QObject::connect(check.get(), &ContactCheckViewModel::reportChanged, [&] {
        offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    check->setTargetText(QStringLiteral("  %1 %2 ").arg(target.latitude, 0, 'f', 6).arg(target.longitude, 0, 'f', 6));
    check->applyTargetText();
    EXPECT_EQ(check->targetText().toStdString(), CoordinateParsing::format(target)) << "shown normalised";
    ASSERT_TRUE(check->target().has_value());
    EXPECT_EQ(*check->target(), target);
    EXPECT_TRUE(check->isChecking());
    waitForCheck();

    ASSERT_TRUE(check->report().has_value());
    EXPECT_TRUE(check->errorMessage().isEmpty());
    const ContactReport expected = expectedReport(target);
    EXPECT_EQ(check->report()->target, target);
    EXPECT_EQ(check->report()->levelDbm, expected.levelDbm);
    EXPECT_EQ(check->report()->profile.size(), expected.profile.size());
    EXPECT_EQ(check->readingLine().toStdString(), contactReadingLine(expected));
    EXPECT_FALSE(offThread);
}

TEST_F(ContactCheck, UnreadableOrRefusedTargetsSayWhy) {
    struct Case {
        const char* what;
        QString text;
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {"not a coordinate", QStringLiteral("north of here"), "Couldn't read \"north of here\" as coordinates"},
        {"latitude out of range", QStringLiteral("91, 10"), "Couldn't read \"91, 10\" as coordinates"},
        {"the station itself", QString::fromStdString(CoordinateParsing::format(*CBStation().siteLocation())), ""},
        {"beyond 200 km", QString::fromStdString(CoordinateParsing::format(northOfSite(250.0))), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        check->setTargetText(c.text);
        check->applyTargetText();
        waitForCheck();
        EXPECT_FALSE(check->errorMessage().isEmpty());
        EXPECT_TRUE(check->errorMessage().contains(QString::fromUtf8(c.message))) << check->errorMessage().toStdString();
        EXPECT_FALSE(check->report().has_value());
    }

    // A station without a valid site refuses with the station's own text.
    session->setLatitudeText("north");
    check->pickTarget(northOfSite(5.0));
    EXPECT_FALSE(check->isChecking());
    EXPECT_EQ(check->errorMessage(), "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.");
    EXPECT_TRUE(check->readingLine().isEmpty());
}

TEST_F(ContactCheck, MapClicksPickTheTargetOnlyWhileTheCheckIsActive) {
    const GeoCoordinate clicked = GeoMath::destination(site(), 80.0, 7123.456);
    check->mapClicked(clicked);
    EXPECT_FALSE(check->target().has_value());
    EXPECT_FALSE(check->isChecking());

    QSignalSpy active(check.get(), &ContactCheckViewModel::isActiveChanged);
    check->setIsActive(true);
    check->setIsActive(true);
    EXPECT_EQ(active.count(), 1);
    check->mapClicked(clicked);
    ASSERT_TRUE(check->target().has_value());
    EXPECT_EQ(check->targetText().toStdString(), CoordinateParsing::format(clicked));
    EXPECT_EQ(CoordinateParsing::format(*check->target()), CoordinateParsing::format(clicked))
        << "the target is the point the field shows";
    waitForCheck();
    EXPECT_TRUE(check->report().has_value());
}

TEST_F(ContactCheck, StationChangesCheckAgainAndOnlyChangesThatMatter) {
    const GeoCoordinate target = northOfSite(12.0);
    check->pickTarget(target);
    waitForCheck();
    ASSERT_TRUE(check->report().has_value());
    const double before = check->report()->levelDbm;

    QSignalSpy reports(check.get(), &ContactCheckViewModel::reportChanged);
    session->setCallsign("K1ABC");
    session->setContactNotes("notes");
    EXPECT_FALSE(check->isChecking()) << "fields outside the check leave the report";
    EXPECT_EQ(reports.count(), 0);

    session->setMountHeightMeters(session->mountHeightMeters() + 10.0);
    EXPECT_TRUE(check->isChecking());
    EXPECT_FALSE(check->report().has_value()) << "the old report belongs to the old station";
    waitForCheck();
    ASSERT_TRUE(check->report().has_value());
    EXPECT_GT(check->report()->levelDbm, before);
    EXPECT_EQ(check->report()->levelDbm, expectedReport(target).levelDbm);

    session->setReceiverHeightMeters(8.0);
    waitForCheck();
    EXPECT_EQ(check->report()->levelDbm, expectedReport(target).levelDbm);
}

TEST_F(ContactCheck, EveryInputOfTheCheckChecksAgainFromTheStationAsItIsNow) {
    const GeoCoordinate target = northOfSite(12.0);
    check->pickTarget(target);
    waitForCheck();
    ASSERT_TRUE(check->report().has_value());
    struct Case {
        const char* what;
        std::function<void(CBViewModel&)> edit;
        std::optional<double> levelChangeDb;  // where the change is known exactly
    };
    const Case cases[] = {
        {"receiver gain", [](CBViewModel& s) { s.setReceiverGainDbi(s.receiverGainDbi() + 3.0); }, 3.0},
        {"the site", [](CBViewModel& s) { s.applyDeviceLocation({36.585, -118.28}); }, std::nullopt},
        {"the receiver height", [](CBViewModel& s) { s.setReceiverHeightMeters(8.0); }, std::nullopt},
        {"the power", [](CBViewModel& s) { s.setPowerWatts(s.powerWatts() * 2.0); }, std::nullopt},
        {"the channel", [](CBViewModel& s) { s.setChannelNumber(1); }, std::nullopt},
        {"the ground, which only the Longley-Rice opinion uses", [](CBViewModel& s) { s.setGround(CBGround::poor); },
         0.0},
        {"the climate", [](CBViewModel& s) { s.setClimate(CBRadioClimate::equatorial); }, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = check->report()->levelDbm;
        c.edit(*session);
        EXPECT_TRUE(check->isChecking());
        waitForCheck();
        ASSERT_TRUE(check->report().has_value());
        EXPECT_EQ(check->report()->station, site()) << "checked from the station as it is now";
        EXPECT_EQ(check->report()->levelDbm, expectedReport(target).levelDbm);
        EXPECT_EQ(check->report()->longleyRice.lossDb, expectedReport(target).longleyRice.lossDb);
        if (c.levelChangeDb) {
            EXPECT_NEAR(check->report()->levelDbm - before, *c.levelChangeDb, 1e-9);
        }
    }
}

TEST_F(ContactCheck, TheAnalysisRadiusNeitherRestartsNorRefusesACheck) {
    check->pickTarget(northOfSite(12.0));
    waitForCheck();
    ASSERT_TRUE(check->report().has_value());
    QSignalSpy reports(check.get(), &ContactCheckViewModel::reportChanged);
    for (const double km : {0.0, 1.0, 5000.0}) {
        session->setMaxRangeKm(km);
        EXPECT_FALSE(check->isChecking()) << km;
        EXPECT_TRUE(check->errorMessage().isEmpty()) << km;
    }
    EXPECT_EQ(reports.count(), 0);
    EXPECT_TRUE(check->report().has_value());
}

TEST_F(ContactCheck, TheTargetSignalsOnlyWhenItMoves) {
    QSignalSpy targets(check.get(), &ContactCheckViewModel::targetChanged);
    check->pickTarget(northOfSite(5.0));
    check->pickTarget(northOfSite(6.0));
    EXPECT_EQ(targets.count(), 2);
    check->pickTarget(northOfSite(6.0));
    EXPECT_EQ(targets.count(), 2);
    waitForCheck();
}

TEST_F(ContactCheck, AFinishedCheckForAnEarlierTargetIsNotShown) {
    const GeoCoordinate first = northOfSite(8.0);
    const GeoCoordinate second = GeoMath::destination(site(), 90.0, 3000.0);
    std::vector<std::string> shown;
    QObject::connect(check.get(), &ContactCheckViewModel::reportChanged, [&] {
        if (check->report()) shown.push_back(CoordinateParsing::format(check->report()->target));
    });
    check->pickTarget(first);
    // The first check ends on its thread and posts its report; the second target
    // is picked before the event loop runs again.
    ASSERT_TRUE(runs.waitUntilIdle(std::chrono::seconds(30)));
    check->pickTarget(second);
    waitForCheck();
    QTest::qWait(20);
    EXPECT_EQ(shown, std::vector<std::string>{CoordinateParsing::format(second)});
}

// A ridge 2 km north of the station, 300 m high: it blocks a target beyond it.
std::shared_ptr<ElevationProviding> ridgeNorthOfTheStation() {
    const double ridgeLatitude = GeoMath::destination(*CBStation().siteLocation(), 0.0, 2000.0).latitude;
    return std::make_shared<FunctionElevation>([ridgeLatitude](const GeoCoordinate& at) {
        return std::abs(at.latitude - ridgeLatitude) < 0.001 ? 300.0 : 0.0;
    });
}

class BlockedContactCheck : public ContactFixture {
protected:
    BlockedContactCheck() : ContactFixture(ridgeNorthOfTheStation()) {}
};

TEST_F(BlockedContactCheck, TheReadingLineFollowsTheUnitsOnce) {
    check->pickTarget(northOfSite(6.0));
    waitForCheck();
    ASSERT_TRUE(check->report().has_value());
    ASSERT_TRUE(check->report()->lineOfSightBlocked);
    const QString inFeet = check->readingLine();
    QSignalSpy lines(check.get(), &ContactCheckViewModel::readingLineChanged);
    session->setUnitSystem(UnitSystem::metric);
    EXPECT_EQ(lines.count(), 1);
    EXPECT_NE(check->readingLine(), inFeet);
    EXPECT_EQ(check->readingLine().toStdString(), contactReadingLine(*check->report(), UnitSystem::metric));
}

// Terrain made up everywhere: a cell the server had no data for.
class MadeUpTerrainContactCheck : public ContactFixture {
protected:
    MadeUpTerrainContactCheck()
        : ContactFixture(std::make_shared<ReadingElevation>([](const GeoCoordinate&) {
              return ElevationReading{0.0, true, false};
          })) {}
};

TEST_F(MadeUpTerrainContactCheck, TheCheckTellsOfMadeUpTerrainAsTheCommandDoes) {
    check->pickTarget(northOfSite(5.0));
    waitForCheck();
    ASSERT_TRUE(check->report().has_value());
    EXPECT_EQ(check->terrainNotice(),
              "Terrain: 1 of 1 cell had no elevation data and was treated as sea level (N36W119)");
    session->setMountHeightMeters(3.0);
    EXPECT_TRUE(check->terrainNotice().isEmpty()) << "the notice goes with its report";
    waitForCheck();
    EXPECT_FALSE(check->terrainNotice().isEmpty());
}

TEST_F(ContactCheck, NoTargetNoCheck) {
    session->setMountHeightMeters(20.0);
    EXPECT_FALSE(check->isChecking());
    EXPECT_TRUE(check->errorMessage().isEmpty());
}

class SlowContactCheck : public ContactFixture {
protected:
    SlowContactCheck() : ContactFixture(slowCheckTerrain()) {}
};

TEST_F(SlowContactCheck, ANewTargetMidCheckDropsTheOldCheck) {
    const GeoCoordinate first = northOfSite(30.0);
    const GeoCoordinate second = GeoMath::destination(site(), 90.0, 3000.0);
    std::vector<GeoCoordinate> shown;
    QObject::connect(check.get(), &ContactCheckViewModel::reportChanged, [&] {
        if (check->report()) shown.push_back(check->report()->target);
    });
    check->pickTarget(first);
    ASSERT_TRUE(check->isChecking());
    check->pickTarget(second);
    waitForCheck();
    QTest::qWait(50);  // anything the first check still posts lands now
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(CoordinateParsing::format(shown[0]), CoordinateParsing::format(second));
}

TEST(ContactCheckLifetime, DestroyingTheCheckMidCheckStopsItAndLetsTheProviderGo) {
    BackgroundJobs runs{testing::workerCount()};
    auto terrain = slowCheckTerrain();
    const std::weak_ptr<ElevationProviding> provider = terrain;
    auto session = std::make_unique<CBViewModel>(terrain, runs, std::make_unique<FakeLocationSource>());
    auto check = std::make_unique<ContactCheckViewModel>(*session, runs);
    check->pickTarget(GeoMath::destination(*session->siteLocation(), 0.0, 150000.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return terrain->calls() > 10; }, 30000));

    check.reset();
    session.reset();
    ASSERT_TRUE(runs.waitUntilIdle(std::chrono::seconds(30)));
    EXPECT_LT(terrain->calls(), 4000) << "the check went on after its window was gone";
    QCoreApplication::processEvents();  // the reports of the gone check land nowhere
    terrain.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return provider.expired(); }, 5000)) << "the check kept the provider";
}

class FailingContactCheck : public ContactFixture {
protected:
    FailingContactCheck()
        : ContactFixture(std::make_shared<FailingElevation>(
              std::make_shared<FlatElevation>(0.0), [](const GeoCoordinate&) { return true; },
              "Network error fetching elevation tile: N36W119")) {}
};

TEST_F(FailingContactCheck, ADownloadFailureEndsTheCheckWithItsDescriptionAndApplyTriesAgain) {
    check->pickTarget(northOfSite(5.0));
    waitForCheck();
    EXPECT_EQ(check->errorMessage(), "Contact check failed: Network error fetching elevation tile: N36W119");
    EXPECT_FALSE(check->report().has_value());

    QSignalSpy checking(check.get(), &ContactCheckViewModel::isCheckingChanged);
    check->applyTargetText();
    EXPECT_EQ(checking.count(), 1) << "the same target is checked again";
    waitForCheck();
}

}  // namespace
}  // namespace kestrova::testing
