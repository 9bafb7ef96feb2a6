// The network's best-server map in the whole window, with no network: two
// stations either side of a ridge read from a tile in the disk cache, each
// winning its own side in its own colour, the legend naming them and the row
// that failed, the line under the cursor, and clearing it. Writes the picture.
#include "FakeLocationSource.h"
#include "MapTestSupport.h"
#include "base/TextFormat.h"
#include "elevation/CachedElevationView.h"
#include "elevation/SRTMElevationProvider.h"
#include "geodesy/GeoMath.h"
#include "heatmap/HeatMapColors.h"
#include "session/CBStation.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/NetworkViewModel.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"
#include "support/TextFiles.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/NetworkLayerModel.h"
#include "ui/map/ReliefLayerModel.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrova {
namespace {

using testing::pixelOf;
using testing::screenshotPath;
using testing::settle;

class NetworkWindow : public ::testing::Test {
protected:
    void SetUp() override {
        site = *CBStation().siteLocation();
        // A ridge running north-south 4 km east of the station, 500 m above a 100 m plain.
        testing::writeTileN36W119(cache.path(), [longitude0 = site.longitude](double latitude, double longitude) {
            const double dx = (longitude - longitude0) * testing::metersPerDegreeOfLongitude(latitude) - 4000.0;
            return 100.0 + 500.0 * std::exp(-dx * dx / (2.0 * 800.0 * 800.0));
        });
        provider = std::make_shared<SRTMElevationProvider>(cache.path(), std::make_shared<testing::NoNetwork>());
        window = std::make_unique<MainWindow>(provider, runs, std::make_unique<testing::FakeLocationSource>(),
                                              MapPluginSettings::offline(), [] {});
        window->showReliefFrom([held = provider]() -> std::shared_ptr<ElevationProviding> {
            return std::make_shared<CachedElevationView>(*held);
        });
        window->resize(1200, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        map = window->content()->map();
    }
    void TearDown() override {
        window.reset();
        runs.stopAll(std::chrono::seconds(30));
    }

    std::filesystem::path stationsFile() {
        const auto row = [](const char* name, const GeoCoordinate& at, const char* power) {
            return std::string(name) + "," + TextFormat::fixed(at.latitude, 6) + "," + TextFormat::fixed(at.longitude, 6)
                   + "," + power + ",7\n";
        };
        const std::string text = "name,lat,lon,power_w,radius_km\n" + row("Base West", west(), "4")
                                 + row("Hilltop East Relay Club", east(), "12") + row("Broken", site, "-3");
        const auto file = folder.path() / "club.csv";
        testing::writeText(file, text);
        return file;
    }
    GeoCoordinate west() const { return GeoMath::destination(site, 270.0, 1000.0); }
    GeoCoordinate east() const { return GeoMath::destination(site, 90.0, 9000.0); }

    QImage shot() {
        const auto idle = [&] { return !map->reliefLayer()->isRendering() && !map->networkLayer()->isDrawing(); };
        EXPECT_TRUE(QTest::qWaitFor(idle, 30000));
        QTest::qWait(ReliefLayerModel::idleDelayMilliseconds + 100);
        EXPECT_TRUE(QTest::qWaitFor(idle, 30000));
        settle(map->quickWidget());
        return map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void hoverOver(const GeoCoordinate& at) {
        const QPoint point = pixelOf(map->mapItem(), at);
        QMouseEvent move(QEvent::MouseMove, point, map->quickWidget()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(map->quickWidget(), &move);
        QApplication::processEvents();
    }

    GeoCoordinate site;
    testing::ScratchFolder cache;
    testing::ScratchFolder folder;
    std::shared_ptr<SRTMElevationProvider> provider;
    BackgroundJobs runs{testing::workerCount()};
    std::unique_ptr<MainWindow> window;
    CoverageMapView* map = nullptr;
};

TEST_F(NetworkWindow, TheBestServerLayerShowsEachStationsSideInItsColourWithItsLegendAndReading) {
    ASSERT_NE(window->findChild<QAction*>(QStringLiteral("showNetwork")), nullptr);
    auto* clear = window->findChild<QAction*>(QStringLiteral("clearNetwork"));
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isEnabled());
    auto* legend = map->mapItem()->findChild<QQuickItem*>(QStringLiteral("networkLegend"));
    ASSERT_NE(legend, nullptr);
    EXPECT_FALSE(legend->isVisible());

    window->network().load(stationsFile());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->network().isCalculating(); }, 120000));
    NetworkLayerModel& layer = *map->networkLayer();
    ASSERT_TRUE(layer.hasNetwork()) << layer.errorMessage().toStdString();
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_TRUE(legend->isVisible());
    ASSERT_EQ(layer.legend().size(), 2);
    EXPECT_EQ(layer.legend()[1].toMap()["name"].toString(), QStringLiteral("Hilltop East Relay Club"));
    EXPECT_TRUE(layer.failureLine().startsWith(QStringLiteral("1 station not mapped: \"Broken\": ")));

    const QImage picture = shot();
    EXPECT_TRUE(picture.save(screenshotPath("network.png")));
    EXPECT_TRUE(layer.shown());
    // Each station's own ground takes its colour.
    const auto colourNear = [&](const GeoCoordinate& at) {
        const QColor c = picture.pixelColor(pixelOf(map->mapItem(), at));
        return std::array<int, 3>{c.red(), c.green(), c.blue()};
    };
    const auto hue = [](const std::array<int, 3>& c) { return QColor(c[0], c[1], c[2]).hsvHue(); };
    const int westHue = hue(colourNear(GeoMath::destination(west(), 250.0, 2500.0)));
    const int eastHue = hue(colourNear(GeoMath::destination(east(), 80.0, 2500.0)));
    const auto expectedHue = [](int number) {
        const HeatMapRgba c = HeatMapColors::stationColor(number);
        return QColor(c.r, c.g, c.b).hsvHue();
    };
    EXPECT_NEAR(westHue, expectedHue(1), 25);
    EXPECT_NEAR(eastHue, expectedHue(2), 25);

    hoverOver(GeoMath::destination(west(), 250.0, 2000.0));
    EXPECT_TRUE(layer.reading().startsWith(QStringLiteral("Base West \u00b7 S"))) << layer.reading().toStdString();
    EXPECT_TRUE(layer.reading().endsWith(QStringLiteral(" dBm")));
    const auto* reading = map->mapItem()->findChild<QQuickItem*>(QStringLiteral("networkReading"));
    ASSERT_NE(reading, nullptr);
    EXPECT_TRUE(reading->isVisible());
    hoverOver(GeoMath::destination(east(), 80.0, 2000.0));
    EXPECT_TRUE(layer.reading().startsWith(QStringLiteral("Hilltop East Relay Club \u00b7 S")));
    settle(map->quickWidget());
    EXPECT_LE(reading->x() + reading->width(), map->mapItem()->width()) << "the line stays whole at the view's edge";
    EXPECT_TRUE(window->grab().save(screenshotPath("network-window.png")));

    clear->trigger();
    EXPECT_FALSE(layer.hasNetwork());
    EXPECT_FALSE(layer.shown());
    settle(map->quickWidget());
    EXPECT_FALSE(legend->isVisible());
    EXPECT_TRUE(layer.reading().isEmpty());
}

TEST_F(NetworkWindow, TheOpenWindowsStationsAreMappedFromTheMenuOnceOffered) {
    auto* openWindows = window->findChild<QAction*>(QStringLiteral("showOpenWindowsNetwork"));
    ASSERT_NE(openWindows, nullptr);
    EXPECT_FALSE(openWindows->isEnabled()) << "nothing offers the open windows yet";
    window->session().setMaxRangeKm(5.0);
    window->offerOpenWindowStations([this] { return std::vector<NamedStation>{*window->namedStation(1)}; });
    ASSERT_TRUE(openWindows->isEnabled());
    openWindows->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->network().isCalculating(); }, 120000));
    ASSERT_TRUE(window->network().hasNetwork()) << window->network().errorMessage().toStdString();
    ASSERT_EQ(window->network().stations().size(), 1u);
    EXPECT_EQ(window->network().stations()[0].name, "Station 1");
    EXPECT_TRUE(window->network().failureLine().isEmpty());
}

}  // namespace
}  // namespace kestrova
