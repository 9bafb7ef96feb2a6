// The relief producer and layer without a window: images come back on the
// interface thread, a newer request supersedes an older one, a failure or a
// cancel delivers nothing, and the layer switches with its box.
#include "support/FakeElevationSources.h"
#include "ui/map/ReliefLayerModel.h"
#include "ui/map/ReliefProducer.h"
#include "support/TestWorkerCount.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

Q_DECLARE_METATYPE(kestrova::MapPicturePlacement)

namespace kestrova {
namespace {

// QSignalSpy keeps the arguments of produced() as QVariants.
const int placementType = qRegisterMetaType<MapPicturePlacement>();

// A slope rising to the east, so every pixel shows terrain.
std::shared_ptr<ElevationProviding> slope() {
    return std::make_shared<testing::FunctionElevation>(
        [](const GeoCoordinate& at) { return 100.0 + 2000.0 * (at.longitude + 118.5); });
}

ReliefTerrainSource sourceOf(std::shared_ptr<ElevationProviding> terrain) {
    return [terrain] { return terrain; };
}

MapPicturePlacement placementOf(GeoArea area, int side) { return *MapPicturePlacements::place(area, side); }

const GeoArea someGround{36.4, -118.5, 36.7, -118.1};

TEST(ReliefProducer, DeliversTheRequestedImageOnTheInterfaceThread) {
    BackgroundJobs jobs{testing::workerCount()};
    ReliefProducer producer(sourceOf(slope()), jobs);
    QThread* deliveredOn = nullptr;
    QObject::connect(&producer, &ReliefProducer::produced,
                     [&](const MapPicturePlacement&, const QImage&) { deliveredOn = QThread::currentThread(); });
    QSignalSpy produced(&producer, &ReliefProducer::produced);
    const MapPicturePlacement placement = placementOf(someGround, 200);
    producer.request(placement);
    EXPECT_TRUE(producer.isRendering());
    ASSERT_TRUE(produced.wait(10000));
    EXPECT_FALSE(producer.isRendering());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_EQ(produced.at(0).at(0).value<MapPicturePlacement>(), placement);
    const auto image = produced.at(0).at(1).value<QImage>();
    EXPECT_EQ(image.size(), QSize(placement.widthPixels, placement.heightPixels));
    EXPECT_GT(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0) << "terrain is shown";
}

TEST(ReliefProducer, ANewerRequestSupersedesTheOneInHand) {
    auto slow = std::make_shared<testing::FunctionElevation>([](const GeoCoordinate& at) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        return 100.0 + 2000.0 * (at.longitude + 118.5);
    });
    BackgroundJobs jobs{testing::workerCount()};
    ReliefProducer producer(sourceOf(slow), jobs);
    QSignalSpy produced(&producer, &ReliefProducer::produced);
    const MapPicturePlacement first = placementOf(someGround, 600);
    const MapPicturePlacement second = placementOf({36.5, -118.4, 36.6, -118.3}, 64);
    producer.request(first);
    producer.request(placementOf(someGround, 500));
    producer.request(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !producer.isRendering(); }, 20000));
    QTest::qWait(200);  // nothing late follows
    ASSERT_EQ(produced.count(), 1);
    EXPECT_EQ(produced.at(0).at(0).value<MapPicturePlacement>(), second);
}

TEST(ReliefProducer, FailuresAndCancelsDeliverNothing) {
    const struct {
        const char* name;
        ReliefTerrainSource terrain;
        bool cancel;
    } cases[] = {
        {"terrain throws",
         sourceOf(std::make_shared<testing::FailingElevation>(slope(), [](const GeoCoordinate&) { return true; })),
         false},
        {"no terrain", [] { return std::shared_ptr<ElevationProviding>(); }, false},
        {"cancelled", sourceOf(slope()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundJobs jobs{testing::workerCount()};
        ReliefProducer producer(c.terrain, jobs);
        QSignalSpy produced(&producer, &ReliefProducer::produced);
        producer.request(placementOf(someGround, 128));
        if (c.cancel) producer.cancel();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !producer.isRendering(); }, 10000));
        QTest::qWait(300);
        EXPECT_EQ(produced.count(), 0);
    }
}

TEST(ReliefProducer, DestroyingItStopsTheRenderingInHand) {
    std::atomic<long> calls{0};
    auto slow = std::make_shared<testing::FunctionElevation>([&calls](const GeoCoordinate&) {
        ++calls;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return 100.0;
    });
    BackgroundJobs jobs{testing::workerCount()};
    auto producer = std::make_unique<ReliefProducer>(sourceOf(slow), jobs);
    // A tall, narrow strip: many short rows, so a stop is seen soon.
    const MapPicturePlacement strip = placementOf({36.0, -118.3, 37.0, -118.29}, 2048);
    producer->request(strip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() > 0; }, 10000));
    producer.reset();
    ASSERT_TRUE(jobs.waitUntilIdle(std::chrono::seconds(10)));
    const long afterwards = calls.load();
    EXPECT_LT(afterwards, long(strip.widthPixels) * strip.heightPixels / 2) << "stopped early";
    QTest::qWait(100);
    EXPECT_EQ(calls.load(), afterwards) << "no reading after the producer is gone";
}

TEST(ArgbImage, TurnsIntoAPremultipliedImageOrNoneWhenTheSizesDisagree) {
    const ArgbImage relief{2, 1, {0x80ff0000u, 0x00000000u}};
    const QImage image = toQImage(relief);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0, 0x80));
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
    EXPECT_TRUE(toQImage(ArgbImage{3, 1, {0u, 0u}}).isNull());
    EXPECT_TRUE(toQImage(ArgbImage{}).isNull());
}

CoverageResult resultAround(GeoCoordinate site) {
    CoverageResult result;
    result.siteParameters.location = site;
    result.siteParameters.maxAnalysisRangeKm = 10.0;
    return result;
}

TEST(ReliefLayerModel, AResultShowsItsAnalysisAreaAndTheBoxSwitchesIt) {
    BackgroundJobs jobs{testing::workerCount()};
    ReliefLayerModel layer;
    layer.setTerrain(sourceOf(slope()), jobs);
    EXPECT_FALSE(layer.shown());
    EXPECT_TRUE(layer.source().isEmpty());
    const CoverageResult result = resultAround({36.55, -118.3});
    layer.showResult(result);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer.shown(); }, 10000));
    const auto expected = MapPicturePlacements::place(MapPicturePlacements::analysisArea(result),
                                                      MapPicturePlacements::analysisSidePixels);
    EXPECT_EQ(layer.shownPlacement(), expected);
    EXPECT_EQ(layer.topLeft(), QGeoCoordinate(expected->area.northDegrees, expected->area.westDegrees));
    EXPECT_DOUBLE_EQ(layer.zoomLevel(), expected->zoomLevel);
    EXPECT_EQ(layer.store()->image().size(), QSize(expected->widthPixels, expected->heightPixels));
    const QUrl first = layer.source();
    EXPECT_EQ(first.scheme(), "image");

    QSignalSpy changed(&layer, &ReliefLayerModel::pictureChanged);
    layer.setEnabled(false);
    EXPECT_FALSE(layer.shown());
    EXPECT_EQ(changed.count(), 1);
    // Switched off, the layer renders nothing, but remembers what to show.
    layer.showResult(resultAround({36.6, -118.2}));
    EXPECT_FALSE(layer.isRendering());
    layer.setEnabled(true);
    EXPECT_TRUE(layer.isRendering());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !layer.isRendering(); }, 10000));
    EXPECT_TRUE(layer.shown());
    EXPECT_NE(layer.source(), first) << "a new image gets a new address";
    EXPECT_NEAR(layer.topLeft().longitude(),
                MapPicturePlacements::analysisArea(resultAround({36.6, -118.2})).westDegrees, 1e-9);
}

TEST(ReliefLayerModel, WithoutTerrainNothingIsRenderedOrShown) {
    ReliefLayerModel layer;
    layer.showResult(resultAround({36.55, -118.3}));
    layer.mapIdle(someGround, 800.0);
    EXPECT_FALSE(layer.isRendering());
    EXPECT_FALSE(layer.shown());
}

TEST(ReliefLayerModel, AnIdleMapOverGroundNotYetShownRendersIt) {
    BackgroundJobs jobs{testing::workerCount()};
    ReliefLayerModel layer;
    layer.setTerrain(sourceOf(slope()), jobs);
    layer.mapIdle(someGround, 800.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer.shown(); }, 10000));
    const auto shown = *layer.shownPlacement();
    EXPECT_LT(shown.area.westDegrees, someGround.westDegrees);
    EXPECT_GT(shown.area.northDegrees, someGround.northDegrees);
    layer.mapIdle(someGround, 800.0);
    EXPECT_FALSE(layer.isRendering()) << "the shown relief already covers it";
}

}  // namespace
}  // namespace kestrova

