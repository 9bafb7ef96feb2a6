#include "KestrovaApp.h"

#include "elevation/CachedElevationView.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "session/qt/QtLocationSource.h"

#include <chrono>

namespace kestrova {

KestrovaApp::~KestrovaApp() {
    runs_.stopAll(std::chrono::seconds(10));
    for (const QPointer<MainWindow>& window : windows_) delete window.data();
}

void KestrovaApp::openWindow() {
    auto provider = std::make_shared<SRTMElevationProvider>(std::nullopt, std::make_shared<CurlHttpClient>());
    auto* window = new MainWindow(provider, runs_, std::make_unique<QtLocationSource>(),
                                  MapPluginSettings::openStreetMap(), [this] { openWindow(); });
    // The relief reads only the tiles this provider already holds, through a
    // fresh view per picture that keeps the provider alive.
    window->showReliefFrom([provider]() -> std::shared_ptr<ElevationProviding> {
        return std::shared_ptr<CachedElevationView>(new CachedElevationView(*provider),
                                                    [provider](CachedElevationView* view) { delete view; });
    });
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows_.removeAll(nullptr);
    windows_.push_back(window);
    window->resize(1200, 780);
    window->show();
}

}  // namespace kestrova
