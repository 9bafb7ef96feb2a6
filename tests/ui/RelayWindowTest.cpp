// The contact check's relay search in the whole window under a display: offered
// when the direct path is blocked, run in the background, its layer and best
// spot drawn on the map and its line in the form.
#include "FakeLocationSource.h"
#include "MapTestSupport.h"
#include "geodesy/GeoMath.h"
#include "session/CBStation.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "session/qt/RelaySearchViewModel.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/RelayLayerModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrova {
namespace relaywindow {
namespace {

using testing::pixelOf;
using testing::screenshotPath;
using testing::settle;

const GeoCoordinate station = *CBStation().siteLocation();
const GeoCoordinate crest = GeoMath::destination(station, 90.0, 7000.0);

// A 400 m ridge 7 km east of the station, running north to south.
std::shared_ptr<ElevationProviding> ridge() {
    return std::make_shared<testing::FunctionElevation>([](const GeoCoordinate& at) {
        const double across = std::abs((at.longitude - crest.longitude) * 111195.0
                                       * std::cos(GeoMath::degreesToRadians(at.latitude)));
        return across < 2000.0 ? 400.0 * (1.0 - across / 2000.0) : 0.0;
    });
}

TEST(RelayWindow, ABlockedContactOffersARelaySpotDrawnOnTheMapWithItsLine) {
    BackgroundJobs runs{testing::workerCount()};
    MainWindow window(ridge(), runs, std::make_unique<testing::FakeLocationSource>(), MapPluginSettings::offline(),
                      [] {});
    window.resize(1200, 780);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CoverageMapView* map = window.content()->map();
    ASSERT_NE(map->mapItem(), nullptr);
    QTest::mouseClick(window.findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.session().isCalculating(); }, 60000));

    QTest::mouseClick(window.findChild<QAbstractButton*>("contactCheckToggle"), Qt::LeftButton);
    ContactCheckViewModel& check = window.contactCheck();
    auto* find = window.findChild<QAbstractButton*>("findRelaySpot");
    ASSERT_NE(find, nullptr);
    check.pickTarget(GeoMath::destination(station, 90.0, 3000.0));  // in sight: no relay needed
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check.isChecking() && check.report(); }, 60000));
    EXPECT_FALSE(find->isVisible());

    check.pickTarget(GeoMath::destination(station, 90.0, 14000.0));  // behind the ridge
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check.isChecking() && check.report(); }, 60000));
    ASSERT_TRUE(find->isVisible());
    QTest::mouseClick(find, Qt::LeftButton);
    RelaySearchViewModel& relay = window.relaySearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !relay.isSearching(); }, 60000));
    ASSERT_TRUE(relay.map() && relay.map()->best) << relay.errorMessage().toStdString();

    const auto* line = window.findChild<QLabel*>("relaySpotLine");
    ASSERT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), relay.spotLine());
    EXPECT_TRUE(line->text().startsWith("Relay spot ")) << line->text().toStdString();
    EXPECT_FALSE(find->isVisible()) << "the search is done";

    RelayLayerModel* layer = map->relayLayer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->shown(); }, 60000)) << "the relay layer was drawn";
    ASSERT_TRUE(layer->hasSpot());
    settle(map->quickWidget());
    const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint spot = pixelOf(map->mapItem(), relay.map()->best->location);
    ASSERT_TRUE(image.rect().contains(spot)) << spot.x() << "," << spot.y();
    // The mark: a white centre in a purple ring.
    EXPECT_GT(QColor(image.pixel(spot)).lightness(), 200);
    const QColor ring = image.pixelColor(spot + QPoint(0, 7));
    EXPECT_GT(ring.blue(), ring.green() + 40) << ring.name().toStdString();

    QWidget* section = window.findChild<QWidget*>("relaySearch");
    window.findChild<QScrollArea*>("formScroll")->ensureWidgetVisible(section, 0, 120);
    settle(map->quickWidget());
    EXPECT_TRUE(window.grab().save(screenshotPath("relay-window.png")));
    EXPECT_TRUE(map->grab().save(screenshotPath("relay-map.png")));

    // A new target drops the layer and its line.
    check.pickTarget(GeoMath::destination(station, 90.0, 13000.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check.isChecking() && check.report(); }, 60000));
    EXPECT_FALSE(layer->shown());
    EXPECT_FALSE(line->isVisible());
}

}  // namespace
}  // namespace relaywindow
}  // namespace kestrova
