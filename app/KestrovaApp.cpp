#include "KestrovaApp.h"

#include "elevation/CachedElevationView.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/LayeredElevationProvider.h"
#include "elevation/PostSpacing.h"
#include "elevation/gdal/GdalTerrainSource.h"
#include "gdal/GdalDrivers.h"
#include "session/qt/QtLocationSource.h"
#include "session/qt/TerrainSourceSettings.h"
#include "ui/PreferencesDialog.h"

#include <QSettings>

#include <chrono>

namespace kestrova {

namespace {

std::shared_ptr<GdalTerrainSource> modelsIn(const std::vector<std::filesystem::path>& folders) {
    // Made at once; the folders are looked through by the first run or picture
    // that reads them, off the interface thread.
    return folders.empty() ? nullptr : std::make_shared<GdalTerrainSource>(folders);
}

}  // namespace

KestrovaApp::KestrovaApp(AppSources sources)
    : sources_(std::move(sources)),
      jobs_(sources_.workerCount),
      terrainFolders_(TerrainSourceSettings::folders(*settings())),
      terrainModels_(modelsIn(terrainFolders_)) {
    // Before any window starts a job: the terrain folders' lookups and the heat
    // map's export use GDAL from the jobs' threads.
    GdalDrivers::registerOnce();
}

KestrovaApp::~KestrovaApp() {
    // A stop reaches every download in hand, so the bound is only a safety net.
    jobs_.stopAll(std::chrono::seconds(10));
    for (const Window& open : windows_) delete open.window.data();
}

std::unique_ptr<QSettings> KestrovaApp::settings() const {
    if (sources_.settingsFile) {
        return std::make_unique<QSettings>(QString::fromStdString(sources_.settingsFile->string()),
                                           QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QStringLiteral("Tollaven"), QStringLiteral("Kestrova"));
}

void KestrovaApp::giveTerrain(MainWindow& window, const std::shared_ptr<SRTMElevationProvider>& srtm) const {
    std::vector<std::shared_ptr<TerrainSource>> models;
    if (terrainModels_) models.push_back(terrainModels_);
    // The relief reads the models and the tiles this provider already holds,
    // through a fresh view per picture that keeps the provider alive.
    window.useTerrain(std::make_shared<LayeredElevationProvider>(models, srtm),
                      [models, srtm]() -> std::shared_ptr<ElevationProviding> {
                          return std::make_shared<LayeredElevationProvider>(
                              models, std::shared_ptr<CachedElevationView>(
                                          new CachedElevationView(*srtm),
                                          [srtm](CachedElevationView* view) { delete view; }));
                      });
    // Heat maps lie on the posts of the model under the station, else of the
    // SRTM tile the provider holds there. Asked from the run's job, with its stop:
    // the first look-up may look through the folders.
    window.readPostSpacingFrom([models = terrainModels_, srtm](const GeoCoordinate& at, const std::stop_token& stop)
                                   -> std::optional<TerrainPostSpacing> {
        if (models) {
            if (std::optional<TerrainPostSpacing> spacing = models->postSpacing(at, stop)) return spacing;
        }
        if (const std::optional<double> held = heldPostSpacingArcSeconds(*srtm, at)) return TerrainPostSpacing{*held};
        return std::nullopt;
    });
}

void KestrovaApp::openWindow() {
    auto srtm = std::make_shared<SRTMElevationProvider>(sources_.elevationCacheDirectory,
                                                        std::make_shared<CurlHttpClient>(), sources_.tileServerURL);
    auto* window = new MainWindow(srtm, jobs_, std::make_unique<QtLocationSource>(), sources_.mapPlugin,
                                  [this] { openWindow(); });
    giveTerrain(*window, srtm);
    window->offerPreferences([this, window] { showPreferences(window); });
    window->offerOpenWindowStations([this] {
        std::vector<NamedStation> stations;
        for (const Window& open : windows_) {
            if (!open.window) continue;
            if (auto station = open.window->namedStation(static_cast<int>(stations.size()) + 1)) {
                stations.push_back(std::move(*station));
            }
        }
        return stations;
    });
    window->setAttribute(Qt::WA_DeleteOnClose);
    std::erase_if(windows_, [](const Window& open) { return open.window.isNull(); });
    windows_.push_back({window, srtm});
    window->resize(1200, 780);
    window->show();
}

void KestrovaApp::showPreferences(QWidget* parent) {
    PreferencesDialog dialog(terrainFolders_, folderChooser_, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.terrainFolders() != terrainFolders_) useTerrainFolders(dialog.terrainFolders());
}

void KestrovaApp::useTerrainFolders(std::vector<std::filesystem::path> folders) {
    TerrainSourceSettings::setFolders(*settings(), folders);
    terrainFolders_ = std::move(folders);
    terrainModels_ = modelsIn(terrainFolders_);
    for (const Window& open : windows_) {
        if (open.window) giveTerrain(*open.window, open.srtm);
    }
}

}  // namespace kestrova
