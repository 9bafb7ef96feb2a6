// The relief layer in the whole window, with no network at all: a coverage run
// between two north-south ridges read from a tile in the disk cache, the ridges
// shaded under the wedges, the Relief box taking it away, and the terrain notice under
// the legend.
#include "FakeLocationSource.h"
#include "MapTestSupport.h"
#include "elevation/CachedElevationView.h"
#include "elevation/HttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "session/CBStation.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "support/ScratchFolder.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"
#include "ui/map/ColorLegendView.h"
#include "ui/map/CoverageMapModel.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/CoverageSectorListModel.h"
#include "ui/map/ReliefLayerModel.h"
#include "support/TestWorkerCount.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGeoCoordinate>
#include <QLabel>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace kestrova {
namespace {

using testing::settle;

constexpr double ridgeSigmaMeters = 1500.0;
constexpr double ridgeOffsetMeters = 5000.0;

// Two ridges running north-south, 5 km west and east of the default station and
// 900 m above a 100 m plain, as the 1201 x 1201 tile N36W119 (big-endian,
// northern row first). The station sees the inner flanks of both.
void writeTwinRidgeTile(const std::filesystem::path& folder, double stationLongitude) {
    testing::writeTileN36W119(folder, [stationLongitude](double latitude, double longitude) {
        const double east = (longitude - stationLongitude) * testing::metersPerDegreeOfLongitude(latitude);
        double height = 100.0;
        for (const double crest : {-ridgeOffsetMeters, ridgeOffsetMeters}) {
            const double dx = east - crest;
            height += 900.0 * std::exp(-dx * dx / (2.0 * ridgeSigmaMeters * ridgeSigmaMeters));
        }
        return height;
    });
}

QPointF pointOf(QQuickItem* map, double latitude, double longitude) {
    QPointF point;
    QMetaObject::invokeMethod(map, "fromCoordinate", Q_RETURN_ARG(QPointF, point),
                              Q_ARG(QGeoCoordinate, QGeoCoordinate(latitude, longitude)), Q_ARG(bool, false));
    return point;
}

int brightness(const QImage& image, QPointF at) { return qGray(image.pixel(at.toPoint())); }

class ReliefMap : public ::testing::Test {
protected:
    void SetUp() override {
        site = *CBStation().siteLocation();
        writeTwinRidgeTile(cache.path(), site.longitude);
        network = std::make_shared<testing::NoNetwork>();
        provider = std::make_shared<SRTMElevationProvider>(cache.path(), network);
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

    // Waits for the newest relief, then for the map to draw it.
    QImage shot() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !map->reliefLayer()->isRendering(); }, 30000));
        QTest::qWait(ReliefLayerModel::idleDelayMilliseconds + 100);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !map->reliefLayer()->isRendering(); }, 30000));
        settle(map->quickWidget());
        return map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    GeoCoordinate site;
    testing::ScratchFolder cache;
    std::shared_ptr<testing::NoNetwork> network;
    std::shared_ptr<SRTMElevationProvider> provider;
    BackgroundJobs runs{testing::workerCount()};
    std::unique_ptr<MainWindow> window;
    CoverageMapView* map = nullptr;
};

TEST_F(ReliefMap, ARunOverARidgeShowsItUnderTheWedgesAndTheReliefBoxTakesItAway) {
    QTest::mouseClick(window->findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().isCalculating(); }, 60000));
    ASSERT_TRUE(window->session().coverageResult().has_value()) << window->session().errorMessage().toStdString();
    const QImage on = shot();
    EXPECT_TRUE(on.save(QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath(QStringLiteral("relief-map.png"))));
    QQuickItem* mapItem = map->mapItem();
    ReliefLayerModel* relief = map->reliefLayer();
    ASSERT_TRUE(relief->shown());

    // The image lies on its ground, its corners on the map points of its area,
    // and stays there as the map pans and zooms out a little (too little for a
    // new image: the shown one still covers the view sharply enough).
    const auto* image = mapItem->findChild<QQuickItem*>(QStringLiteral("reliefImage"));
    ASSERT_NE(image, nullptr);
    const auto expectCornersOnTheirGround = [&] {
        const auto placement = *relief->shownPlacement();
        const QPointF northWest = image->mapToItem(mapItem, QPointF(0, 0));
        const QPointF southEast = image->mapToItem(mapItem, QPointF(image->width(), image->height()));
        const QPointF expectedNorthWest = pointOf(mapItem, placement.area.northDegrees, placement.area.westDegrees);
        const QPointF expectedSouthEast = pointOf(mapItem, placement.area.southDegrees, placement.area.eastDegrees);
        EXPECT_NEAR(northWest.x(), expectedNorthWest.x(), 1.5);
        EXPECT_NEAR(northWest.y(), expectedNorthWest.y(), 1.5);
        EXPECT_NEAR(southEast.x(), expectedSouthEast.x(), 1.5);
        EXPECT_NEAR(southEast.y(), expectedSouthEast.y(), 1.5);
    };
    expectCornersOnTheirGround();
    {
        SCOPED_TRACE("panned and zoomed");
        const auto shownBefore = relief->shownPlacement();
        const auto center = mapItem->property("center").value<QGeoCoordinate>();
        mapItem->setProperty("zoomLevel", mapItem->property("zoomLevel").toDouble() - 0.3);
        mapItem->setProperty("center", QVariant::fromValue(QGeoCoordinate(center.latitude() + 0.01,
                                                                          center.longitude() - 0.01)));
        shot();
        EXPECT_EQ(relief->shownPlacement(), shownBefore);
        expectCornersOnTheirGround();
        mapItem->setProperty("zoomLevel", mapItem->property("zoomLevel").toDouble() + 0.3);
        mapItem->setProperty("center", QVariant::fromValue(center));
        ASSERT_NE(shot().size(), QSize());
    }

    // Along a line 5 km north of the station, inside the wedges, the eastern
    // ridge's inner flank faces the north-western sun and the western ridge's
    // turns away; far out on the plain both sides look alike.
    const double latitude = site.latitude + 5000.0 / 111320.0;
    const double metersPerDegree = 111320.0 * std::cos(latitude * M_PI / 180.0);
    const auto at = [&](double eastMeters) {
        return pointOf(mapItem, latitude, site.longitude + eastMeters / metersPerDegree);
    };
    const struct {
        const char* where;
        double meters;  // from the station, either side
    } lines[] = {{"inner flanks", ridgeOffsetMeters - 0.7 * ridgeSigmaMeters},
                 {"plain", ridgeOffsetMeters + 4.0 * ridgeSigmaMeters}};
    const int lit = brightness(on, at(lines[0].meters));
    const int shaded = brightness(on, at(-lines[0].meters));
    EXPECT_GT(lit, shaded + 12) << "lit " << lit << ", shaded " << shaded;
    EXPECT_NEAR(brightness(on, at(-lines[1].meters)), brightness(on, at(lines[1].meters)), 6);

    // The relief lies under the wedges and the marker: they come after it among
    // the map's children, at the same depth (the wedges inside their view).
    const QList<QQuickItem*> children = mapItem->childItems();
    const auto indexOf = [&](const char* name) {
        return std::find_if(children.begin(), children.end(),
                            [name](QQuickItem* child) { return child->objectName() == name; }) -
               children.begin();
    };
    const auto reliefIndex = indexOf("reliefLayer");
    const auto wedgesIndex = indexOf("sectorView");
    const auto markerIndex = indexOf("stationMarker");
    ASSERT_LT(wedgesIndex, children.size());
    ASSERT_LT(markerIndex, children.size());
    EXPECT_LT(reliefIndex, wedgesIndex);
    EXPECT_LT(reliefIndex, markerIndex);
    EXPECT_EQ(children[reliefIndex]->z(), children[wedgesIndex]->z());
    EXPECT_EQ(children[wedgesIndex]->childItems().size(), map->mapModel()->sectors()->rowCount());
    const QPointF station = pointOf(mapItem, site.latitude, site.longitude);
    EXPECT_GT(qRed(on.pixel((station + QPointF(0, -8)).toPoint())), 180) << "the red pin shows over the relief";

    // The Relief box, beside the legend, takes the relief away: both flanks match.
    QCheckBox* toggle = map->reliefToggle();
    ASSERT_TRUE(toggle->isVisible());
    EXPECT_EQ(toggle->text(), "Relief");
    EXPECT_GT(toggle->geometry().left(), map->legend()->geometry().right());
    EXPECT_EQ(toggle->geometry().bottom(), map->legend()->geometry().bottom());
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    EXPECT_FALSE(relief->shown());
    const QImage off = shot();
    EXPECT_TRUE(off.save(QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath(QStringLiteral("relief-off.png"))));
    for (const auto& row : lines) {
        SCOPED_TRACE(row.where);
        EXPECT_NEAR(brightness(off, at(-row.meters)), brightness(off, at(row.meters)), 3);
    }
    const QColor litOn = on.pixelColor(at(lines[0].meters).toPoint());
    const QColor litOff = off.pixelColor(at(lines[0].meters).toPoint());
    EXPECT_GT(std::abs(litOn.red() - litOff.red()) + std::abs(litOn.green() - litOff.green()) +
                  std::abs(litOn.blue() - litOff.blue()),
              20)
        << "the relief shows through the wedge: " << litOn.name().toStdString() << " over "
        << litOff.name().toStdString();

    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    const QImage again = shot();
    EXPECT_GT(brightness(again, at(lines[0].meters)), brightness(again, at(-lines[0].meters)) + 12);
    EXPECT_EQ(network->requests.load(), 0) << "the run and the relief used only the cached tile";
}

TEST_F(ReliefMap, ARunOverAMissingCellSaysSoUnderTheLegendUntilARunOverCompleteTerrain) {
    QLabel* notice = map->terrainNotice();
    const auto run = [&] {
        QTest::mouseClick(window->findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().isCalculating(); }, 60000));
        ASSERT_TRUE(window->session().coverageResult().has_value()) << window->session().errorMessage().toStdString();
    };

    // West of the station's cell lies N36W120, which the server does not have.
    network->serverWithoutTiles = true;
    window->session().setLongitudeText(QStringLiteral("-118.95"));
    run();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith("Terrain: ")) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains("N36W120")) << notice->text().toStdString();
    EXPECT_EQ(notice->text(), window->session().terrainNotice());
    const QRect legend = map->legend()->geometry();
    EXPECT_LT(legend.bottom(), notice->geometry().top()) << "under the legend";
    EXPECT_EQ(notice->geometry().left(), legend.left());
    EXPECT_LE(notice->geometry().right(), map->width() - 16);
    EXPECT_GE(notice->geometry().bottom(), map->height() - 24);
    EXPECT_EQ(map->reliefToggle()->geometry().bottom(), legend.bottom()) << "the box stays beside the legend";
    shot();
    EXPECT_TRUE(window->grab().save(
        QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath(QStringLiteral("relief-notice.png"))));

    window->session().setLongitudeText(QString::number(site.longitude, 'f', 6));
    run();
    EXPECT_FALSE(notice->isVisible()) << "complete terrain: nothing to say";
    EXPECT_GE(map->legend()->geometry().bottom(), map->height() - 24);
}

}  // namespace
}  // namespace kestrova
