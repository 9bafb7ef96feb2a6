// The window north of 60° N, with no network at all: without a terrain folder
// the run's notice says that SRTM has no data there; with a synthetic northern
// GeoTIFF in a folder the run and the relief read it, and the window is pictured.
#include "FakeLocationSource.h"
#include "MapTestSupport.h"
#include "elevation/CachedElevationView.h"
#include "elevation/HttpClient.h"
#include "elevation/LayeredElevationProvider.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/gdal/GdalTerrainSource.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "support/GeoTiffWriting.h"
#include "support/ScratchFolder.h"
#include "ui/ContentView.h"
#include "ui/FolderChooser.h"
#include "ui/MainWindow.h"
#include "ui/PreferencesDialog.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/ReliefLayerModel.h"
#include "support/TestWorkerCount.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace kestrova {
namespace {

using testing::settle;

const GeoCoordinate station{61.5, 10.5};
constexpr double ridgeLatitude = 61.56;  // 6.7 km north of the station
constexpr double ridgeSigmaDegrees = 0.006;

// Cell N61E010 on three-arc-second posts: a valley floor at 250 m with an
// east-west ridge of 700 m north of the station, a lower one south of it, and
// gentle hills.
void writeNorthernModel(const std::filesystem::path& file) {
    constexpr int side = 1201;
    testing::GeoTiffWriting::Raster raster = testing::GeoTiffWriting::cellAsTile(61, 10, side);
    for (int row = 0; row < side; ++row) {
        const double latitude = 62.0 - row / double(side - 1);
        for (int column = 0; column < side; ++column) {
            const double longitude = 10.0 + column / double(side - 1);
            const auto ridge = [&](double at, double meters) {
                const double d = (latitude - at) / ridgeSigmaDegrees;
                return meters * std::exp(-d * d / 2.0);
            };
            raster.values[static_cast<std::size_t>(row) * side + column] =
                250.0 + ridge(ridgeLatitude, 700.0) + ridge(61.43, 350.0) +
                90.0 * std::sin(longitude * 37.0) * std::cos(latitude * 53.0);
        }
    }
    raster.blockSide = 256;
    testing::GeoTiffWriting::write(file, raster);
}

class NorthernWindow : public ::testing::Test {
protected:
    void SetUp() override {
        writeNorthernModel(models.path() / "Copernicus_DSM_COG_10_N61_00_E010_00_DEM.tif");
        srtm = std::make_shared<SRTMElevationProvider>(cache.path(), network);
        window = std::make_unique<MainWindow>(srtm, runs, std::make_unique<testing::FakeLocationSource>(),
                                              MapPluginSettings::offline(), [] {});
        useFolders({});
        window->resize(1200, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        map = window->content()->map();
        window->session().setPasteCoordinateText(QStringLiteral("61.5, 10.5"));
        window->session().applyPastedCoordinate();
        ASSERT_EQ(window->session().station().siteLocation(), station);
    }
    void TearDown() override {
        window.reset();
        runs.stopAll(std::chrono::seconds(30));
    }

    // The terrain the application gives a window for these terrain folders.
    void useFolders(const std::vector<std::filesystem::path>& folders) {
        std::vector<std::shared_ptr<TerrainSource>> sources;
        if (!folders.empty()) sources.push_back(std::make_shared<GdalTerrainSource>(folders));
        window->useTerrain(std::make_shared<LayeredElevationProvider>(sources, srtm),
                           [sources, held = srtm]() -> std::shared_ptr<ElevationProviding> {
                               return std::make_shared<LayeredElevationProvider>(
                                   sources, std::make_shared<CachedElevationView>(*held));
                           });
    }
    void run() {
        QTest::mouseClick(window->findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().isCalculating(); }, 60000));
        ASSERT_TRUE(window->session().coverageResult().has_value()) << window->session().errorMessage().toStdString();
    }
    // Waits for the newest relief, then for the map to draw it.
    QImage shot() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !map->reliefLayer()->isRendering(); }, 30000));
        QTest::qWait(ReliefLayerModel::idleDelayMilliseconds + 100);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !map->reliefLayer()->isRendering(); }, 30000));
        settle(map->quickWidget());
        return map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    testing::ScratchFolder models;
    testing::ScratchFolder cache;
    std::shared_ptr<testing::NoNetwork> network = std::make_shared<testing::NoNetwork>();
    std::shared_ptr<SRTMElevationProvider> srtm;
    BackgroundJobs runs{testing::workerCount()};
    std::unique_ptr<MainWindow> window;
    CoverageMapView* map = nullptr;
};

TEST_F(NorthernWindow, WithoutAFolderTheNoticeSaysSoAndWithOneTheRunAndTheReliefReadTheModel) {
    run();
    QLabel* notice = map->terrainNotice();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              "Terrain: 1 of 1 cell lies beyond SRTM's reach (north of 60° N or south of 56° S), where SRTM has no "
              "data, and was treated as sea level (N61E010); a terrain folder with an elevation model of the area "
              "can supply it");
    const CoverageResult overSeaLevel = *window->session().coverageResult();

    useFolders({models.path()});
    run();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_NE(*window->session().coverageResult(), overSeaLevel);
    const QImage image = shot();
    ASSERT_TRUE(map->reliefLayer()->shown());
    const QDir pictures(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR));
    EXPECT_TRUE(window->grab().save(pictures.filePath(QStringLiteral("kestrova-window-north.png"))));

    // West of the wedges, the ridge's north flank faces the north-western sun and
    // its south flank turns away.
    const double west = station.longitude - 0.29;
    const QPoint lit = testing::pixelOf(map->mapItem(), {ridgeLatitude + 0.7 * ridgeSigmaDegrees, west});
    const QPoint shaded = testing::pixelOf(map->mapItem(), {ridgeLatitude - 0.7 * ridgeSigmaDegrees, west});
    EXPECT_GT(qGray(image.pixel(lit)), qGray(image.pixel(shaded)) + 12);
    EXPECT_EQ(network->requests.load(), 0) << "no tile is asked for north of 60° N";
}

// Answers the folder dialog with one folder.
class ChosenFolder final : public FolderChooser {
public:
    explicit ChosenFolder(QString folder) : folder_(std::move(folder)) {}
    std::optional<QString> chooseFolder(QWidget*, const QString&) override { return folder_; }

private:
    QString folder_;
};

TEST_F(NorthernWindow, FilePreferencesAsksTheApplicationForItsDialog) {
    QAction* preferences = nullptr;
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == "Preferences…") preferences = action;
    }
    ASSERT_NE(preferences, nullptr);
    EXPECT_FALSE(preferences->isEnabled()) << "nothing to show yet";
    int asked = 0;
    window->offerPreferences([&] { ++asked; });
    ASSERT_TRUE(preferences->isEnabled());
    preferences->trigger();
    EXPECT_EQ(asked, 1);

    // The dialog as the application shows it over the window, pictured.
    ChosenFolder chooser(QStringLiteral("/media/usb/Copernicus GLO-30"));
    PreferencesDialog dialog({"/home/op/dem/lidar-1m"}, chooser, window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.findChild<QAbstractButton*>("addTerrainFolder"), Qt::LeftButton);
    EXPECT_EQ(dialog.terrainFolders().back(), "/media/usb/Copernicus GLO-30");
    EXPECT_TRUE(dialog.grab().save(
        QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath(QStringLiteral("preferences-dialog.png"))));
}

}  // namespace
}  // namespace kestrova
