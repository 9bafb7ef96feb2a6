#include "SessionFixture.h"

#include "geodesy/CoordinateParsing.h"
#include "geodesy/GeoMath.h"
#include "session/qt/ContactCheckViewModel.h"
#include "session/qt/RelaySearchViewModel.h"
#include "support/TestWorkerCount.h"

#include <QSignalSpy>

#include <cmath>

namespace kestrova::testing {
// Its own namespace: the unity build joins this file with the other session tests.
namespace relaysearch {
namespace {

const GeoCoordinate relaySite = *CBStation{}.siteLocation();
const GeoCoordinate crest = GeoMath::destination(relaySite, 90.0, 7000.0);

double eastOfCrestMeters(const GeoCoordinate& at) {
    return (at.longitude - crest.longitude) * 111195.0 * std::cos(GeoMath::degreesToRadians(at.latitude));
}

// A 400 m ridge 7 km east of the station: only its crest sees both sides.
std::shared_ptr<ElevationProviding> ridge() {
    return std::make_shared<FunctionElevation>([](const GeoCoordinate& at) {
        const double across = std::abs(eastOfCrestMeters(at));
        return across < 2000.0 ? 400.0 * (1.0 - across / 2000.0) : 0.0;
    });
}

// A station session with its contact check and relay search, over the ridge.
class RelaySearch : public SessionFixture {
protected:
    RelaySearch()
        : SessionFixture(ridge()), check(std::make_unique<ContactCheckViewModel>(*session, runs)),
          relay(std::make_unique<RelaySearchViewModel>(*session, *check, runs)) {}
    ~RelaySearch() override {
        relay.reset();
        check.reset();
        EXPECT_TRUE(runs.stopAll(std::chrono::seconds(30)));
    }

    void checkTarget(double eastKm) {
        check->pickTarget(GeoMath::destination(relaySite, 90.0, eastKm * 1000.0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !check->isChecking() && check->report(); }, 60000));
    }

    std::unique_ptr<ContactCheckViewModel> check;
    std::unique_ptr<RelaySearchViewModel> relay;
};

TEST_F(RelaySearch, IsOfferedOnlyWhenTheDirectPathIsBelowMarginal) {
    checkTarget(3.0);  // open ground on the station's side
    EXPECT_FALSE(relay->canSearch());
    relay->findSpot();
    EXPECT_FALSE(relay->isSearching());
    checkTarget(14.0);  // behind the ridge
    EXPECT_TRUE(relay->canSearch());
}

TEST_F(RelaySearch, FindsTheCrestInTheBackgroundAndANewTargetDropsIt) {
    checkTarget(14.0);
    QSignalSpy progress(relay.get(), &RelaySearchViewModel::progressChanged);
    relay->findSpot();
    EXPECT_TRUE(relay->isSearching());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !relay->isSearching(); }, 60000)) << "the search never ended";
    EXPECT_EQ(relay->errorMessage(), "");
    ASSERT_TRUE(relay->map() && relay->map()->best);
    EXPECT_LT(std::abs(eastOfCrestMeters(relay->map()->best->location)), 2.0 * relay->map()->grid.spacingMeters());
    EXPECT_TRUE(relay->spotLine().startsWith("Relay spot ")) << relay->spotLine().toStdString();
    EXPECT_TRUE(relay->spotLine().contains(QStringLiteral(", relay → B S"))) << relay->spotLine().toStdString();
    EXPECT_GT(progress.count(), 0);
    EXPECT_DOUBLE_EQ(relay->progress(), 1.0);

    checkTarget(13.0);
    EXPECT_FALSE(relay->map());
    EXPECT_EQ(relay->spotLine(), "");
}

TEST_F(RelaySearch, AStoppedSearchShowsNothing) {
    checkTarget(14.0);
    relay->findSpot();
    relay->stop();
    EXPECT_FALSE(relay->isSearching());
    EXPECT_TRUE(runs.waitUntilIdle(std::chrono::seconds(30)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(relay->map());
    EXPECT_EQ(relay->spotLine(), "");
}

}  // namespace
}  // namespace relaysearch
}  // namespace kestrova::testing
