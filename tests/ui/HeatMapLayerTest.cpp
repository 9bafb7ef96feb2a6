// The heat map layer without a window: its picture is drawn off the interface
// thread and shown on its area, a newer heat map supersedes the one being
// drawn, no heat map clears it, and switched off it neither draws nor reads.
#include "session/qt/BackgroundJobs.h"
#include "ui/map/HeatMapLayerModel.h"
#include "ui/map/HeatMapPicture.h"
#include "support/TestWorkerCount.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrova {
namespace {

const GeoCoordinate station{36.578581, -118.291995};

// A 3 km heat map on three-arc-second posts, every pixel at `level`.
HeatMapRasterPointer uniform(float level) {
    HeatMapRaster raster{HeatMapGrids::covering(station, 3000.0, 3.0), station, 3000.0, {}};
    raster.levelsDbm.assign(raster.grid.pixelCount(), level);
    return std::make_shared<const HeatMapRaster>(std::move(raster));
}

class HeatMapLayer : public ::testing::Test {
protected:
    HeatMapLayer() { layer.setJobs(jobs); }
    ~HeatMapLayer() override { jobs.stopAll(std::chrono::seconds(30)); }

    void waitForThePicture() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !layer.isDrawing(); }, 10000));
    }

    BackgroundJobs jobs{testing::workerCount()};
    HeatMapLayerModel layer;
};

TEST_F(HeatMapLayer, APictureOfTheNewestHeatMapShowsOnItsArea) {
    QSignalSpy pictures(&layer, &HeatMapLayerModel::pictureChanged);
    const HeatMapRasterPointer older = uniform(-100.0f);
    const HeatMapRasterPointer newer = uniform(-60.0f);
    layer.setHeatMap(older);
    EXPECT_TRUE(layer.isDrawing());
    EXPECT_FALSE(layer.shown()) << "nothing until its picture is drawn";
    layer.setHeatMap(newer);
    waitForThePicture();
    QTest::qWait(20);  // whatever the superseded job still posted lands now
    ASSERT_EQ(pictures.count(), 1) << "only the newest heat map's picture";
    ASSERT_TRUE(layer.shown());
    EXPECT_EQ(*layer.shownPlacement(), *HeatMapPicture::placement(newer->grid));
    const QImage picture = layer.store()->image();
    EXPECT_EQ(picture.size(), QSize(layer.shownPlacement()->widthPixels, layer.shownPlacement()->heightPixels));
    EXPECT_GT(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 200) << "strong: nearly opaque";
    EXPECT_EQ(layer.topLeft(), QGeoCoordinate(layer.shownPlacement()->area.northDegrees,
                                              layer.shownPlacement()->area.westDegrees));
    EXPECT_TRUE(layer.source().toString().startsWith("image://kestrovaheatmap/", Qt::CaseInsensitive));

    layer.setHeatMap(nullptr);
    EXPECT_FALSE(layer.shown());
    EXPECT_TRUE(layer.store()->image().isNull());
}

TEST_F(HeatMapLayer, SwitchedOffItNeitherDrawsNorReadsAndSwitchedOnItShowsWhatItHolds) {
    layer.setEnabled(false);
    layer.setHeatMap(uniform(-84.2f));
    EXPECT_FALSE(layer.isDrawing());
    layer.hover(QGeoCoordinate(station.latitude, station.longitude), QPointF(10, 20));
    EXPECT_TRUE(layer.reading().isEmpty());

    layer.setEnabled(true);
    EXPECT_EQ(layer.reading(), QString::fromUtf8("S7 \u00b7 -84.2 dBm"));
    EXPECT_EQ(layer.hoverPoint(), QPointF(10, 20));
    waitForThePicture();
    ASSERT_TRUE(layer.shown());
    const quint64 drawn = layer.source().toString().section('/', -1).toULongLong();
    layer.setEnabled(false);
    EXPECT_FALSE(layer.shown());
    layer.setEnabled(true);
    EXPECT_FALSE(layer.isDrawing()) << "the picture held shows again";
    EXPECT_EQ(layer.source().toString().section('/', -1).toULongLong(), drawn);

    layer.leave();
    EXPECT_TRUE(layer.reading().isEmpty());
}

}  // namespace
}  // namespace kestrova
