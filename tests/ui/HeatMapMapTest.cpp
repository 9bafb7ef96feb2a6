// The heat map in the whole window, with no network: a run over a ridge read
// from a tile in the disk cache, the heat map drawn on its ground between the
// relief and the pin, coloured where there is signal and clear in the ridge's
// shadow, the switch choosing wedges, heat map or both, the reading under the
// cursor, and a click that still picks the contact check's target. Writes the
// pictures of both models, with and without wedges.
#include "FakeLocationSource.h"
#include "MapTestSupport.h"
#include "cb/CBBands.h"
#include "elevation/CachedElevationView.h"
#include "elevation/HttpClient.h"
#include "elevation/PostSpacing.h"
#include "elevation/SRTMElevationProvider.h"
#include "geodesy/GeoMath.h"
#include "heatmap/HeatMapColors.h"
#include "heatmap/HeatMapReading.h"
#include "session/CBStation.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "support/ScratchFolder.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"
#include "ui/map/CoverageMapModel.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/HeatMapLayerModel.h"
#include "ui/map/ReliefLayerModel.h"
#include "support/TestWorkerCount.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGeoCoordinate>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace kestrova {
namespace {

using testing::pixelOf;
using testing::screenshotPath;
using testing::settle;

constexpr double ridgeEastMeters = 4000.0;

// One ridge running north-south 4 km east of the default station, 700 m above
// a 100 m plain, as the three-arc-second tile N36W119 (big-endian, northern row
// first): the CB model hears nothing behind it.
void writeEastRidgeTile(const std::filesystem::path& folder, double stationLongitude) {
    testing::writeTileN36W119(folder, [stationLongitude](double latitude, double longitude) {
        const double dx = (longitude - stationLongitude) * testing::metersPerDegreeOfLongitude(latitude) - ridgeEastMeters;
        return 100.0 + 700.0 * std::exp(-dx * dx / (2.0 * 800.0 * 800.0));
    });
}

int colourDistance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

class HeatMapMap : public ::testing::Test {
protected:
    void SetUp() override {
        site = *CBStation().siteLocation();
        writeEastRidgeTile(cache.path(), site.longitude);
        provider = std::make_shared<SRTMElevationProvider>(cache.path(), std::make_shared<testing::NoNetwork>());
        window = std::make_unique<MainWindow>(provider, runs, std::make_unique<testing::FakeLocationSource>(),
                                              MapPluginSettings::offline(), [] {});
        window->showReliefFrom([held = provider]() -> std::shared_ptr<ElevationProviding> {
            return std::make_shared<CachedElevationView>(*held);
        });
        window->readPostSpacingFrom(
            [held = provider](const GeoCoordinate& at, const std::stop_token&) -> std::optional<TerrainPostSpacing> {
                if (const std::optional<double> spacing = heldPostSpacingArcSeconds(*held, at)) {
                    return TerrainPostSpacing{*spacing};
                }
                return std::nullopt;
            });
        window->resize(1200, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        map = window->content()->map();
        ASSERT_NE(map->mapItem(), nullptr);
    }

    void TearDown() override {
        window.reset();
        runs.stopAll(std::chrono::seconds(30));
    }

    void choose(MapLayers layers) {
        QToolButton* button = map->layerButton(layers);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
    }

    void run() {
        QTest::mouseClick(window->findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
        waitForTheRun();
        ASSERT_TRUE(window->session().coverageResult().has_value()) << window->session().errorMessage().toStdString();
    }
    void waitForTheRun() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().isCalculating(); }, 60000));
    }
    // A run, then the switch: the heat map is made for the run's station.
    void runAndShow(MapLayers layers) {
        run();
        choose(layers);
        waitForTheRun();
        ASSERT_TRUE(window->session().heatMap()) << window->session().errorMessage().toStdString();
    }

    // Waits for the newest relief and heat map pictures, then for the map to draw them.
    QImage shot() {
        const auto idle = [&] { return !map->reliefLayer()->isRendering() && !map->heatMapLayer()->isDrawing(); };
        EXPECT_TRUE(QTest::qWaitFor(idle, 30000));
        QTest::qWait(ReliefLayerModel::idleDelayMilliseconds + 100);
        EXPECT_TRUE(QTest::qWaitFor(idle, 30000));
        settle(map->quickWidget());
        return map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The cursor comes to rest over `at`.
    void hoverOver(const GeoCoordinate& at) {
        const QPoint point = pixelOf(map->mapItem(), at);
        QMouseEvent move(QEvent::MouseMove, point, map->quickWidget()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(map->quickWidget(), &move);
        QApplication::processEvents();
    }

    GeoCoordinate site;
    testing::ScratchFolder cache;
    std::shared_ptr<SRTMElevationProvider> provider;
    BackgroundJobs runs{testing::workerCount()};
    std::unique_ptr<MainWindow> window;
    CoverageMapView* map = nullptr;
};

TEST_F(HeatMapMap, TheHeatMapLiesOnItsGroundColouredWhereThereIsSignalAndTheSwitchChoosesTheLayers) {
    QAction* exportAction = window->findChild<QAction*>(QStringLiteral("exportHeatMap"));
    ASSERT_NE(exportAction, nullptr);
    EXPECT_FALSE(exportAction->isEnabled()) << "nothing to export before a heat map";
    EXPECT_FALSE(map->layerSwitch()->isVisible()) << "it chooses how a result is drawn";

    run();
    ASSERT_TRUE(map->layerSwitch()->isVisible());
    EXPECT_TRUE(map->layerButton(MapLayers::wedges)->isChecked());
    EXPECT_GT(map->layerSwitch()->geometry().left(), map->reliefToggle()->geometry().right()) << "beside the box";
    EXPECT_EQ(map->layerSwitch()->geometry().bottom(), map->reliefToggle()->geometry().bottom());
    choose(MapLayers::heatMap);
    EXPECT_TRUE(window->session().heatMapWanted());
    waitForTheRun();
    ASSERT_TRUE(window->session().heatMap());
    EXPECT_TRUE(exportAction->isEnabled());
    const QImage heatMap = shot();
    EXPECT_TRUE(heatMap.save(screenshotPath("heatmap-cb.png")));
    HeatMapLayerModel* layer = map->heatMapLayer();
    ASSERT_TRUE(layer->shown());
    QQuickItem* mapItem = map->mapItem();

    // The picture's corners lie on the corners of the heat map's area.
    const auto* image = mapItem->findChild<QQuickItem*>(QStringLiteral("heatMapImage"));
    ASSERT_NE(image, nullptr);
    const GeoArea area = layer->shownPlacement()->area;
    const HeatMapGrid& grid = window->session().heatMap()->grid;
    EXPECT_DOUBLE_EQ(area.northDegrees, grid.latitude(0) + grid.spacingDegrees / 2);
    EXPECT_DOUBLE_EQ(grid.postSpacingArcSeconds(), 3.0) << "the posts of the cached tile";
    const QPointF northWest = image->mapToItem(mapItem, QPointF(0, 0));
    const QPointF southEast = image->mapToItem(mapItem, QPointF(image->width(), image->height()));
    const QPoint expectedNorthWest = pixelOf(mapItem, {area.northDegrees, area.westDegrees});
    const QPoint expectedSouthEast = pixelOf(mapItem, {area.southDegrees, area.eastDegrees});
    EXPECT_NEAR(northWest.x(), expectedNorthWest.x(), 1.5);
    EXPECT_NEAR(northWest.y(), expectedNorthWest.y(), 1.5);
    EXPECT_NEAR(southEast.x(), expectedSouthEast.x(), 1.5);
    EXPECT_NEAR(southEast.y(), expectedSouthEast.y(), 1.5);

    // Over the relief, under the wedges and the pin.
    const QList<QQuickItem*> children = mapItem->childItems();
    const auto indexOf = [&](const char* name) {
        return std::find_if(children.begin(), children.end(),
                            [name](QQuickItem* child) { return child->objectName() == name; }) -
               children.begin();
    };
    EXPECT_LT(indexOf("reliefLayer"), indexOf("heatMapLayer"));
    EXPECT_LT(indexOf("heatMapLayer"), indexOf("sectorView"));
    EXPECT_LT(indexOf("heatMapLayer"), indexOf("stationMarker"));
    ASSERT_LT(indexOf("stationMarker"), children.size());

    // Strong signal near the station: the strong band's green, nearly opaque.
    // Behind the ridge the CB model hears nothing: the ground shows as it does
    // without the heat map.
    const GeoCoordinate west = GeoMath::destination(site, 270.0, 600.0);
    const GeoCoordinate shadow = GeoMath::destination(site, 90.0, 7000.0);
    ASSERT_EQ(heatMapReading(*window->session().heatMap(), west)->substr(0, 2), "S9");
    ASSERT_EQ(heatMapReading(*window->session().heatMap(), shadow), "No signal");
    const QColor strong = heatMap.pixelColor(pixelOf(mapItem, west));
    EXPECT_GT(strong.green(), strong.red() + 60) << strong.name().toStdString();
    EXPECT_GT(strong.green(), strong.blue() + 60) << strong.name().toStdString();
    EXPECT_FALSE(map->mapModel()->wedgesShown());
    const QColor shadowWithHeatMap = heatMap.pixelColor(pixelOf(mapItem, shadow));

    choose(MapLayers::wedges);
    EXPECT_FALSE(window->session().heatMapWanted());
    EXPECT_FALSE(layer->shown());
    EXPECT_TRUE(window->session().heatMap()) << "hidden, not dropped";
    const QImage wedges = shot();
    EXPECT_LT(colourDistance(wedges.pixelColor(pixelOf(mapItem, shadow)), shadowWithHeatMap), 12)
        << "nothing drawn where there is no signal";
    EXPECT_GT(colourDistance(wedges.pixelColor(pixelOf(mapItem, west)), strong), 60);

    choose(MapLayers::both);
    EXPECT_TRUE(layer->shown());
    EXPECT_TRUE(map->mapModel()->wedgesShown());
    EXPECT_FALSE(window->session().isCalculating()) << "the heat map held is shown again, not made again";
    EXPECT_TRUE(shot().save(screenshotPath("heatmap-cb-both.png")));
    EXPECT_TRUE(window->grab().save(screenshotPath("heatmap-window.png")));
}

TEST_F(HeatMapMap, TheCursorReadsTheLevelUnderItAndAClickStillPicksTheContactTarget) {
    runAndShow(MapLayers::heatMap);
    shot();
    QLabel* reading = map->readingLabel();
    const HeatMapRaster& raster = *window->session().heatMap();
    const struct {
        const char* where;
        GeoCoordinate at;
    } cases[] = {
        {"the plain west", GeoMath::destination(site, 270.0, 3000.0)},
        {"north, farther out", GeoMath::destination(site, 0.0, 12000.0)},
        {"the ridge's lit face", GeoMath::destination(site, 80.0, 3300.0)},
        {"behind the ridge", GeoMath::destination(site, 90.0, 7000.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        hoverOver(c.at);
        // What lies under the cursor's pixel, which is a few metres from `at`.
        const QPoint point = pixelOf(map->mapItem(), c.at);
        QGeoCoordinate under;
        QMetaObject::invokeMethod(map->mapItem(), "toCoordinate", Q_RETURN_ARG(QGeoCoordinate, under),
                                  Q_ARG(QPointF, QPointF(point)), Q_ARG(bool, false));
        const auto expected = heatMapReading(raster, {under.latitude(), under.longitude()});
        ASSERT_TRUE(expected.has_value());
        EXPECT_TRUE(reading->isVisible());
        EXPECT_EQ(reading->text().toStdString(), *expected);
        EXPECT_FALSE(reading->geometry().contains(point)) << "the cursor never covers it";
        EXPECT_TRUE(map->rect().contains(reading->geometry()));
    }
    EXPECT_TRUE(reading->text().startsWith("No signal"));
    hoverOver(cases[2].at);
    EXPECT_TRUE(window->grab().save(screenshotPath("heatmap-reading.png")));

    hoverOver(GeoMath::destination(site, 45.0, 21000.0));  // in the grid's corner, outside the disc
    EXPECT_FALSE(reading->isVisible());
    hoverOver(GeoMath::destination(site, 270.0, 3000.0));
    EXPECT_TRUE(reading->isVisible());
    choose(MapLayers::wedges);
    EXPECT_FALSE(reading->isVisible()) << "no reading of a hidden heat map";
    choose(MapLayers::heatMap);

    // The check open, a click picks the target through the cursor's area.
    window->contactCheck().setIsActive(true);
    const GeoCoordinate target = GeoMath::destination(site, 200.0, 8000.0);
    QTest::mouseClick(map->quickWidget(), Qt::LeftButton, {}, pixelOf(map->mapItem(), target));
    ASSERT_TRUE(window->contactCheck().target().has_value());
    EXPECT_LT(GeoMath::distanceMeters(*window->contactCheck().target(), target), 100.0);
}

TEST_F(HeatMapMap, LongleyRicePicturesWithAndWithoutWedges) {
    window->session().setPredictionModel(CBPredictionModel::longleyRice);
    runAndShow(MapLayers::heatMap);
    // Longley–Rice carries a signal over the ridge, and has a level for the
    // station's own pixel (its first kilometre's).
    const HeatMapRaster& raster = *window->session().heatMap();
    for (const auto& [bearing, meters] : {std::pair{90.0, 7000.0}, std::pair{0.0, 0.0}}) {
        const auto [row, column] = *raster.pixelAt(GeoMath::destination(site, bearing, meters));
        EXPECT_FALSE(std::isnan(raster.level(row, column))) << meters << " m at " << bearing << "\u00b0";
    }
    EXPECT_TRUE(shot().save(screenshotPath("heatmap-itm.png")));
    choose(MapLayers::both);
    EXPECT_TRUE(shot().save(screenshotPath("heatmap-itm-both.png")));
    EXPECT_TRUE(window->grab().save(screenshotPath("heatmap-window-itm.png")));
}

// The ground wave carries a signal over the ridge and has a level for the
// station's own pixel; its picture beside the other two models', composed
// into one (build/heatmap-three-models.png), each titled with its model.
TEST_F(HeatMapMap, GroundWaveCarriesTheSignalOverTheRidgeBesideTheOtherModels) {
    std::vector<QImage> shots;
    for (const CBPredictionModel model : allCases<CBPredictionModel>()) {
        window->session().setPredictionModel(model);
        runAndShow(MapLayers::heatMap);
        shots.push_back(shot().convertToFormat(QImage::Format_RGB32));
    }
    const HeatMapRaster& raster = *window->session().heatMap();
    for (const auto& [bearing, meters] : {std::pair{90.0, 7000.0}, std::pair{0.0, 0.0}}) {
        const auto [row, column] = *raster.pixelAt(GeoMath::destination(site, bearing, meters));
        EXPECT_FALSE(std::isnan(raster.level(row, column))) << meters << " m at " << bearing << "\u00b0";
    }
    EXPECT_TRUE(shots.back().save(screenshotPath("heatmap-groundwave.png")));

    constexpr int titleHeight = 28;
    QImage side(shots[0].width() * 3, shots[0].height() + titleHeight, QImage::Format_RGB32);
    side.fill(Qt::white);
    QPainter painter(&side);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const int left = static_cast<int>(i) * shots[0].width();
        painter.drawImage(left, titleHeight, shots[i]);
        const auto model = allCases<CBPredictionModel>()[i];
        painter.drawText(QRect(left, 0, shots[0].width(), titleHeight), Qt::AlignCenter,
                         QString::fromUtf8(displayName(model).data(), static_cast<int>(displayName(model).size())));
    }
    painter.end();
    EXPECT_TRUE(side.save(screenshotPath("heatmap-three-models.png")));
}

}  // namespace
}  // namespace kestrova
