#include "KestrovaApp.h"

#include "elevation/CachedElevationView.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/PostSpacing.h"
#include "session/qt/QtLocationSource.h"

#include <chrono>

namespace kestrova {

KestrovaApp::~KestrovaApp() {
    // A stop reaches every download in hand, so the bound is only a safety net.
    jobs_.stopAll(std::chrono::seconds(10));
    for (const QPointer<MainWindow>& window : windows_) delete window.data();
}

void KestrovaApp::openWindow() {
    auto provider = std::make_shared<SRTMElevationProvider>(
        sources_.elevationCacheDirectory, std::make_shared<CurlHttpClient>(), sources_.tileServerURL);
    auto* window = new MainWindow(provider, jobs_, std::make_unique<QtLocationSource>(), sources_.mapPlugin,
                                  [this] { openWindow(); });
    // The relief reads only the tiles this provider already holds, through a
    // fresh view per picture that keeps the provider alive.
    window->showReliefFrom([provider]() -> std::shared_ptr<ElevationProviding> {
        return std::shared_ptr<CachedElevationView>(new CachedElevationView(*provider),
                                                    [provider](CachedElevationView* view) { delete view; });
    });
    // Heat maps lie on the posts of the tile the provider holds at the station.
    window->readPostSpacingFrom([provider](const GeoCoordinate& at) { return heldPostSpacingArcSeconds(*provider, at); });
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows_.removeAll(nullptr);
    windows_.push_back(window);
    window->resize(1200, 780);
    window->show();
}

}  // namespace kestrova
