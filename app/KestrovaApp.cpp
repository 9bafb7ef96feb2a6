#include "KestrovaApp.h"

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
    auto* window = new MainWindow(std::move(provider), runs_, std::make_unique<QtLocationSource>(),
                                  MapPluginSettings::openStreetMap(), [this] { openWindow(); });
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows_.removeAll(nullptr);
    windows_.push_back(window);
    window->resize(1200, 780);
    window->show();
}

}  // namespace kestrova
