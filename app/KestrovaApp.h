#pragma once

#include "elevation/SRTMElevationProvider.h"
#include "session/qt/BackgroundJobs.h"
#include "ui/FolderChooser.h"
#include "ui/MainWindow.h"
#include "ui/map/MapPluginSettings.h"

#include <QPointer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSettings;

namespace kestrova {

class GdalTerrainSource;

// Where the windows of an application get their terrain, their basemap and their
// preferences: the build's tile server, the user's cache folder and the user's
// own settings, unless a test says otherwise.
struct AppSources {
    std::string tileServerURL = defaultTileServerURL();
    std::optional<std::filesystem::path> elevationCacheDirectory;  // none: the user's own
    MapPluginSettings mapPlugin = MapPluginSettings::openStreetMap();
    std::optional<std::filesystem::path> settingsFile;  // an INI file; none: the user's own settings
    // The threads one calculation spreads over; main() gives the program's defaultWorkerCount.
    int workerCount = 1;
};

// The application: the background jobs shared by every window, the terrain
// folders every window reads before SRTM (the "Terrain sources" preference, kept
// with QSettings), and the windows, each with its own tile provider (over the
// shared disk cache), session and location service. Quitting stops every job; a
// stopped job ends within milliseconds, downloads included, so the application
// exits at once.
// Threads: an object of the interface thread.
class KestrovaApp {
public:
    explicit KestrovaApp(AppSources sources = {});
    KestrovaApp(const KestrovaApp&) = delete;
    KestrovaApp& operator=(const KestrovaApp&) = delete;
    ~KestrovaApp();

    // Opens a new, independent window.
    void openWindow();

    // The Preferences dialog over `parent`; what it accepts is saved and used.
    void showPreferences(QWidget* parent);

    // Saves `folders` as the terrain folders and gives every window terrain that
    // reads them before SRTM (for its next runs and its relief).
    void useTerrainFolders(std::vector<std::filesystem::path> folders);
    const std::vector<std::filesystem::path>& terrainFolders() const { return terrainFolders_; }

private:
    struct Window {
        QPointer<MainWindow> window;
        std::shared_ptr<SRTMElevationProvider> srtm;
    };

    std::unique_ptr<QSettings> settings() const;
    void giveTerrain(MainWindow& window, const std::shared_ptr<SRTMElevationProvider>& srtm) const;

    const AppSources sources_;
    BackgroundJobs jobs_;
    DialogFolderChooser folderChooser_;
    std::vector<std::filesystem::path> terrainFolders_;
    std::shared_ptr<GdalTerrainSource> terrainModels_;  // null without folders; shared by the windows
    std::vector<Window> windows_;
};

}  // namespace kestrova
