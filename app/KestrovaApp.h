#pragma once

#include "elevation/SRTMElevationProvider.h"
#include "session/qt/BackgroundJobs.h"
#include "ui/MainWindow.h"
#include "ui/map/MapPluginSettings.h"

#include <QList>
#include <QPointer>

#include <filesystem>
#include <optional>
#include <string>

namespace kestrova {

// Where the windows of an application get their terrain and their basemap: the
// build's tile server and the user's cache folder, unless a test says otherwise.
struct AppSources {
    std::string tileServerURL = defaultTileServerURL();
    std::optional<std::filesystem::path> elevationCacheDirectory;  // none: the user's own
    MapPluginSettings mapPlugin = MapPluginSettings::openStreetMap();
};

// The application: the background jobs shared by every window, and the windows,
// each with its own tile provider (over the shared disk cache), session and
// location service. Quitting stops every job; a stopped job ends within
// milliseconds, downloads included, so the application exits at once.
// Threads: an object of the interface thread.
class KestrovaApp {
public:
    explicit KestrovaApp(AppSources sources = {}) : sources_(std::move(sources)) {}
    KestrovaApp(const KestrovaApp&) = delete;
    KestrovaApp& operator=(const KestrovaApp&) = delete;
    ~KestrovaApp();

    // Opens a new, independent window.
    void openWindow();

private:
    const AppSources sources_;
    BackgroundJobs jobs_;
    QList<QPointer<MainWindow>> windows_;
};

}  // namespace kestrova
