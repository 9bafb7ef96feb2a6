// A beam's heading on the map, in the whole window with no network: the line
// from the station along the heading out to the analysis radius, over the
// beam's heat map on flat ground, turning with the heading and gone with the
// beam. Writes the picture of the beam's heat map with its heading.
#include "FakeLocationSource.h"
#include "MapTestSupport.h"
#include "elevation/CachedElevationView.h"
#include "elevation/SRTMElevationProvider.h"
#include "geodesy/GeoMath.h"
#include "heatmap/HeatMapReading.h"
#include "session/CBStation.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"
#include "ui/map/CoverageMapModel.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/HeatMapLayerModel.h"
#include "ui/map/ReliefLayerModel.h"

#include <QAbstractButton>
#include <QGeoCoordinate>
#include <QQuickItem>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kestrova {
namespace {

using testing::pixelOf;
using testing::screenshotPath;
using testing::settle;

int rgbDistance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

class BeamHeadingMap : public ::testing::Test {
protected:
    void SetUp() override {
        site = *CBStation().siteLocation();
        testing::writeTileN36W119(cache.path(), [](double, double) { return 100.0; });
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
        ASSERT_NE(map->mapItem(), nullptr);
    }

    void TearDown() override {
        window.reset();
        runs.stopAll(std::chrono::seconds(30));
    }

    void waitForTheRun() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().isCalculating(); }, 60000));
    }
    QImage shot() {
        const auto idle = [&] { return !map->reliefLayer()->isRendering() && !map->heatMapLayer()->isDrawing(); };
        EXPECT_TRUE(QTest::qWaitFor(idle, 30000));
        QTest::qWait(ReliefLayerModel::idleDelayMilliseconds + 100);
        EXPECT_TRUE(QTest::qWaitFor(idle, 30000));
        settle(map->quickWidget());
        return map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QColor at(const QImage& image, double bearing, double meters) const {
        return image.pixelColor(pixelOf(map->mapItem(), GeoMath::destination(site, bearing, meters)));
    }

    GeoCoordinate site;
    testing::ScratchFolder cache;
    std::shared_ptr<SRTMElevationProvider> provider;
    BackgroundJobs runs{testing::workerCount()};
    std::unique_ptr<MainWindow> window;
    CoverageMapView* map = nullptr;
};

TEST_F(BeamHeadingMap, TheHeadingIsALineFromTheStationOverTheBeamsHeatMapAndTurnsWithIt) {
    CBViewModel& session = window->session();
    CoverageMapModel* model = map->mapModel();
    EXPECT_FALSE(model->headingVisible()) << "the whip has no heading";

    constexpr double radiusKm = 10.0;
    session.selectCategory(CBSetupCategory::base);
    session.setSelectedAntennaID("yagi3");
    session.setMaxRangeKm(radiusKm);
    session.setBeamHeadingDegrees(60.0);
    ASSERT_TRUE(model->headingVisible());
    EXPECT_EQ(model->headingTitle(), "Beam 60\u00b0");
    const QVariantList line = model->headingLine();
    ASSERT_GE(line.size(), 2);
    const QGeoCoordinate first = line.front().value<QGeoCoordinate>();
    const QGeoCoordinate last = line.back().value<QGeoCoordinate>();
    EXPECT_NEAR(first.latitude(), site.latitude, 1e-9);
    EXPECT_NEAR(first.longitude(), site.longitude, 1e-9);
    const GeoCoordinate end{last.latitude(), last.longitude()};
    EXPECT_NEAR(GeoMath::distanceMeters(site, end), radiusKm * 1000.0, 1.0);
    EXPECT_NEAR(GeoMath::initialBearingDegrees(site, end), 60.0, 1e-6);
    EXPECT_EQ(model->headingEnd(), last);

    QTest::mouseClick(window->findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
    waitForTheRun();
    QToolButton* heatMapButton = map->layerButton(MapLayers::heatMap);
    QTest::mouseClick(heatMapButton, Qt::LeftButton, {}, QPoint(heatMapButton->width() / 2, heatMapButton->height() / 2));
    waitForTheRun();
    ASSERT_TRUE(session.heatMap()) << session.errorMessage().toStdString();
    const QImage beam = shot();
    EXPECT_TRUE(beam.save(screenshotPath("beam-heatmap-heading.png")));

    // Over the heat map and under the pin.
    QQuickItem* mapItem = map->mapItem();
    const QList<QQuickItem*> children = mapItem->childItems();
    const auto indexOf = [&](const char* name) {
        return std::find_if(children.begin(), children.end(),
                            [name](QQuickItem* child) { return child->objectName() == name; }) -
               children.begin();
    };
    EXPECT_LT(indexOf("heatMapLayer"), indexOf("headingCasing"));
    EXPECT_LT(indexOf("headingCasing"), indexOf("headingLine"));
    EXPECT_LT(indexOf("headingLine"), indexOf("stationMarker"));
    ASSERT_LT(indexOf("stationMarker"), children.size());

    // The line's colour along the heading, none behind the beam; the heat map
    // is stronger in front than behind.
    const QColor lineColour = model->headingColor();
    EXPECT_LT(rgbDistance(at(beam, 60.0, 6000.0), lineColour), 60) << at(beam, 60.0, 6000.0).name().toStdString();
    EXPECT_GT(rgbDistance(at(beam, 240.0, 6000.0), lineColour), 150);
    const HeatMapRaster& raster = *session.heatMap();
    EXPECT_NE(heatMapReading(raster, GeoMath::destination(site, 75.0, 6000.0)),
              heatMapReading(raster, GeoMath::destination(site, 255.0, 6000.0)));

    // Turned: the line follows; the heat map of the old heading goes.
    session.setBeamHeadingDegrees(150.0);
    EXPECT_EQ(model->headingTitle(), "Beam 150\u00b0");
    const QImage turned = shot();
    EXPECT_LT(rgbDistance(at(turned, 150.0, 6000.0), lineColour), 60);
    EXPECT_GT(rgbDistance(at(turned, 60.0, 6000.0), lineColour), 150);

    // An antenna without a pattern has no heading to draw.
    session.setSelectedAntennaID("antron99");
    EXPECT_FALSE(model->headingVisible());
    EXPECT_TRUE(model->headingLine().isEmpty());
    EXPECT_GT(rgbDistance(at(shot(), 150.0, 6000.0), lineColour), 150);
}

}  // namespace
}  // namespace kestrova
