#include "MapTestSupport.h"
#include "ui/LogoHeaderView.h"
#include "ui/map/ColorLegendView.h"
#include "ui/map/CoverageMapModel.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/CoverageSectorListModel.h"
#include "ui/map/MapPicturePlacement.h"
#include "ui/map/MapTileWarnings.h"
#include "ui/map/ReliefLayerModel.h"

#include "cb/CBBands.h"
#include "cb/CBCoverageRun.h"
#include "engine/CoverageCalculator.h"
#include "geodesy/GeoMath.h"
#include "session/CBStation.h"
#include "support/FakeElevationSources.h"
#include "support/TestWorkerCount.h"

#include <QColor>
#include <QDir>
#include <QGeoCoordinate>
#include <QImage>
#include <QLayout>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kestrova {
namespace {

using testing::settle;
using testing::pixelOf;

const QString stationTitle = QStringLiteral("CB station");

// The default station over flat ground with a 400 m hill 6 km to the north-east,
// so that the wedges are uneven there and regular elsewhere.
CoverageResult finishedResult() {
    const CBStation station;
    const GeoCoordinate site = *station.siteLocation();
    const GeoCoordinate hill = GeoMath::destination(site, 45.0, 6000.0);
    auto terrain = std::make_shared<testing::FunctionElevation>([hill](const GeoCoordinate& at) {
        const double d = GeoMath::distanceMeters(at, hill);
        return 100.0 + 400.0 * std::exp(-(d * d) / (2.0 * 1500.0 * 1500.0));
    });
    return runCBCoverage(CoverageCalculator(terrain, testing::workerCount()), station.setup(),
                         *station.siteParameters());
}

QColor over(QColor below, const ColorRGBA& c) {
    return QColor::fromRgbF(c.r * c.a + below.redF() * (1 - c.a), c.g * c.a + below.greenF() * (1 - c.a),
                            c.b * c.a + below.blueF() * (1 - c.a));
}

bool near(QColor a, QColor b, int tolerance = 10) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string text(QColor c) { return c.name().toStdString(); }

class CoverageMapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        const CBStation station;
        site = *station.siteLocation();
        view = std::make_unique<CoverageMapView>(MapPluginSettings::offline(), std::nullopt, site, stationTitle);
        view->resize(900, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_NE(view->mapItem(), nullptr) << "the map's QML did not load";
        settle(view->quickWidget());
    }

    QImage shot() {
        settle(view->quickWidget());
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    GeoCoordinate site;
    std::unique_ptr<CoverageMapView> view;
};

TEST_F(CoverageMapViewTest, BeforeAResultOnlyTheMarkerShows) {
    const QImage image = shot();
    EXPECT_FALSE(view->legend()->isVisible());
    EXPECT_EQ(view->mapModel()->sectors()->rowCount(), 0);
    const QColor background = view->mapModel()->backgroundColor();
    // Where the legend would be, the map shows through.
    EXPECT_TRUE(near(image.pixelColor(40, image.height() - 40), background))
        << text(image.pixelColor(40, image.height() - 40));
    // The red pin sits just above the station.
    const QPoint station = pixelOf(view->mapItem(), site);
    const QColor pin = image.pixelColor(station + QPoint(0, -8));
    EXPECT_GT(pin.red(), 180) << text(pin);
    EXPECT_LT(pin.green(), 80) << text(pin);
    const auto title = view->mapItem()->findChild<QObject*>(QStringLiteral("stationTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), stationTitle);
}

TEST_F(CoverageMapViewTest, AFinishedResultDrawsTheThreeBandsAroundTheMarkerAndTheLegend) {
    const CoverageResult result = finishedResult();
    view->setCoverageResult(result);
    const QImage image = shot();
    const QString path = QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath(QStringLiteral("coverage-map.png"));
    EXPECT_TRUE(image.save(path)) << path.toStdString();

    // The camera framed the result around the station.
    const auto center = view->mapItem()->property("center").value<QGeoCoordinate>();
    EXPECT_NEAR(center.latitude(), site.latitude, 1e-3);
    EXPECT_NEAR(center.longitude(), site.longitude, 1e-3);

    // South-west, away from the hill, the rings are regular: sample the middle of
    // the step from 225 to 230 degrees inside each band only.
    const auto& samples = result.bearingSamples;
    ASSERT_EQ(samples.size(), 72u);
    const auto reach = [&](const CoverageBand& band, auto pick) {
        return pick(samples[45].bandBoundaries.at(band.id), samples[46].bandBoundaries.at(band.id));
    };
    const auto shorter = [](double a, double b) { return std::min(a, b); };
    const auto longer = [](double a, double b) { return std::max(a, b); };
    const double strongEnd = reach(CBBands::strong(), longer);
    const double goodStart = reach(CBBands::good(), shorter), goodEnd = reach(CBBands::good(), longer);
    const double marginalStart = reach(CBBands::marginal(), shorter), marginalEnd = reach(CBBands::marginal(), longer);
    ASSERT_LT(strongEnd * 1.1, goodStart) << "the fixture needs distinct rings";
    ASSERT_LT(goodEnd * 1.1, marginalStart) << "the fixture needs distinct rings";

    const QColor background = view->mapModel()->backgroundColor();
    const QColor marginalOnly = over(background, CBBands::marginal().colorRGBA);
    const QColor goodOverMarginal = over(marginalOnly, CBBands::good().colorRGBA);
    const QColor allThree = over(goodOverMarginal, CBBands::strong().colorRGBA);
    const struct {
        const char* band;
        double meters;
        QColor expected;
    } rings[] = {
        {"strong", reach(CBBands::strong(), shorter) * 0.6, allThree},
        {"good", (strongEnd + goodStart) / 2.0, goodOverMarginal},
        {"marginal", (goodEnd + marginalStart) / 2.0, marginalOnly},
        {"beyond", marginalEnd * 1.2, background},
    };
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.band);
        const QPoint at = pixelOf(view->mapItem(), GeoMath::destination(site, 227.5, ring.meters));
        ASSERT_TRUE(image.rect().contains(at)) << at.x() << "," << at.y();
        EXPECT_TRUE(near(image.pixelColor(at), ring.expected))
            << "at " << at.x() << "," << at.y() << " found " << text(image.pixelColor(at)) << ", expected "
            << text(ring.expected);
    }

    // The legend: bottom-left, swatches of the three bands strongest first.
    ColorLegendView* legend = view->legend();
    ASSERT_TRUE(legend->isVisible());
    const QRect box = legend->geometry();
    EXPECT_LE(box.left(), 24);
    EXPECT_GE(box.bottom(), view->height() - 24);
    EXPECT_LT(box.right(), view->width() / 2);
    ASSERT_EQ(legend->rows().size(), 3u);
    const QColor panel = image.pixelColor(box.left() + 4, box.center().y());
    EXPECT_TRUE(near(panel, view->palette().color(QPalette::Window), 20)) << text(panel);
}

TEST_F(CoverageMapViewTest, AllWedgesReachTheMapAndClearingTheResultHidesThem) {
    // The items that are there without a result.
    const auto fixedItems = view->mapItem()->property("mapItems").value<QList<QObject*>>().size();
    EXPECT_EQ(fixedItems, 12) << "the station marker, the relief, heat map and network layers, the relay layer and "
                                 "its spot, the heading's casing, line and title, the contact path and its target, "
                                 "the signal report's hover line";
    view->setCoverageResult(finishedResult());
    settle(view->quickWidget());
    const int sectors = view->mapModel()->sectors()->rowCount();
    EXPECT_GT(sectors, 150);
    const auto polygons = view->mapItem()->property("mapItems").value<QList<QObject*>>();
    EXPECT_EQ(polygons.size(), sectors + fixedItems) << "every wedge and the fixed items";

    view->setCoverageResult(std::nullopt);
    settle(view->quickWidget());
    EXPECT_EQ(view->mapItem()->property("mapItems").value<QList<QObject*>>().size(), fixedItems);
    EXPECT_FALSE(view->legend()->isVisible());
}

TEST_F(CoverageMapViewTest, ANewResultReframesEvenAfterPanning) {
    QQuickItem* map = view->mapItem();
    const GeoCoordinate elsewhere{40.0, -100.0};
    view->setSiteLocation(elsewhere);
    settle(view->quickWidget());
    auto center = map->property("center").value<QGeoCoordinate>();
    EXPECT_NEAR(center.latitude(), 40.0, 1e-3) << "without a result the camera follows the site";

    view->setCoverageResult(finishedResult());
    settle(view->quickWidget());
    center = map->property("center").value<QGeoCoordinate>();
    EXPECT_NEAR(center.latitude(), site.latitude, 1e-3) << "framed on the result's own site";

    map->setProperty("center", QVariant::fromValue(QGeoCoordinate(10.0, 10.0)));  // the user pans away
    view->setSiteLocation(GeoCoordinate{41.0, -101.0});
    settle(view->quickWidget());
    center = map->property("center").value<QGeoCoordinate>();
    EXPECT_NEAR(center.latitude(), 10.0, 1e-3) << "a site edit under a result leaves the camera";

    view->setCoverageResult(std::nullopt);
    view->setCoverageResult(finishedResult());
    settle(view->quickWidget());
    center = map->property("center").value<QGeoCoordinate>();
    EXPECT_NEAR(center.latitude(), site.latitude, 1e-3);
}

TEST_F(CoverageMapViewTest, ANewResultAsksForTheReliefOfItsAnalysisArea) {
    ReliefLayerModel* relief = view->reliefLayer();
    // Detached from the camera, the layer never sees the map come to rest: what it
    // renders, the view alone asked for.
    relief->watchMap(nullptr);
    BackgroundJobs jobs{testing::workerCount()};
    view->setReliefTerrain([terrain = testing::hillTerrain()] { return terrain; }, jobs);
    EXPECT_FALSE(relief->isRendering()) << "no result yet: nothing to render";

    const CoverageResult result = finishedResult();
    view->setCoverageResult(result);
    EXPECT_TRUE(relief->isRendering());
    ASSERT_TRUE(QTest::qWaitFor([&] { return relief->shownPlacement().has_value(); }, 30000));
    EXPECT_EQ(relief->shownPlacement(), MapPicturePlacements::place(MapPicturePlacements::analysisArea(result),
                                                                    MapPicturePlacements::analysisSidePixels));
    view->setReliefTerrain({}, jobs);  // the layer lets go of the jobs before they go
}

// Collects what Qt logs while it lives.
class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::record)) { lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList captured;  // a message handler is a plain function: it needs a place to write
        return captured;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) { lines().append(message); }
    QtMessageHandler previous_;
};

TEST(CoverageMapBasemap, TheTileServerUrlGoesToTheCustomUrlMapTypeAndMissingTilesStayQuiet) {
    QTemporaryDir cache;
    MapPluginSettings settings = MapPluginSettings::openStreetMap();
    EXPECT_EQ(settings.pluginName, "osm");
    EXPECT_TRUE(settings.userAgent.startsWith("Kestrova/"));
    EXPECT_TRUE(settings.tileCacheDirectory.endsWith("Tollaven/MapTileCache"));
    EXPECT_TRUE(settings.attribution.contains("OpenStreetMap"));
    // Nothing listens on the discard port: every tile request fails at once.
    settings.customTileUrl = QStringLiteral("http://127.0.0.1:9/%z/%x/%y.png");
    settings.tileCacheDirectory = cache.path();

    CoverageMapView view(settings, std::nullopt, GeoCoordinate{36.578581, -118.291995}, stationTitle);
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    LogCapture log;
    QTest::qWait(2000);
    QQuickItem* map = view.mapItem();
    ASSERT_NE(map, nullptr);
    QObject* type = map->property("activeMapType").value<QObject*>();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->property("name").toString(), "Custom URL Map");
    // Panning and zooming without tiles.
    map->setProperty("zoomLevel", 12.0);
    map->setProperty("center", QVariant::fromValue(QGeoCoordinate(36.7, -118.2)));
    QTest::qWait(1500);
    EXPECT_NEAR(map->property("center").value<QGeoCoordinate>().latitude(), 36.7, 1e-6);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST(MapTileWarnings, OnlyTheGiveUpOnATileIsSilenced) {
    const struct {
        const char* message;
        bool silenced;
    } rows[] = {
        {"QGeoTileRequestManager: Failed to fetch tile (349,799,11) 5 times, giving up. Last error message was: "
         "'Host tile.openstreetmap.org not found'",
         true},
        {"QObject::connect(QQuickWindow, CoverageMap_QMLTYPE_0): invalid nullptr parameter", false},
        {"Failed to fetch tile", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(isMapTileFetchWarning(QString::fromUtf8(row.message)), row.silenced);
    }
}

TEST(CoverageSectorListModel, RowsCarryIdColourAndPathInDrawingOrder) {
    CoverageSectorListModel model;
    model.setSectors({CoverageSector{"cb.good-3", "cb.good", ColorRGBA{1.0, 0.5, 0.0, 0.4}, 2,
                                     {{1.0, 2.0}, {1.5, 2.0}, {1.5, 2.5}}}});
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex row = model.index(0);
    EXPECT_EQ(model.data(row, CoverageSectorListModel::SectorIdRole).toString(), "cb.good-3");
    const auto color = model.data(row, CoverageSectorListModel::FillColorRole).value<QColor>();
    EXPECT_NEAR(color.alphaF(), 0.4, 0.01);
    EXPECT_NEAR(color.greenF(), 0.5, 0.01);
    const auto path = model.data(row, CoverageSectorListModel::PathRole).toList();
    ASSERT_EQ(path.size(), 3);
    EXPECT_EQ(path[0].value<QGeoCoordinate>(), QGeoCoordinate(1.0, 2.0)) << "latitude first, station first";
    EXPECT_FALSE(model.data(model.index(5), CoverageSectorListModel::PathRole).isValid());
}

TEST(LogoHeaderView, ATallerHeaderScalesTheLogoAndKeepsThePadding) {
    LogoHeaderView small(100);
    LogoHeaderView large(150);
    EXPECT_EQ(small.logoSize().height(), 100);
    EXPECT_EQ(large.logoSize().height(), 150);
    EXPECT_GT(large.logoSize().width(), small.logoSize().width());
    EXPECT_NEAR(double(large.logoSize().width()) / small.logoSize().width(), 1.5, 0.02);
    EXPECT_EQ(large.layout()->contentsMargins(), QMargins(12, 10, 12, 6));
}

}  // namespace
}  // namespace kestrova
