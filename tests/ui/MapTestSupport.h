#pragma once

#include "elevation/HttpClient.h"
#include "engine/ElevationProviding.h"
#include "geodesy/GeoCoordinate.h"
#include "geodesy/GeoMath.h"
#include "session/CBStation.h"
#include "support/FakeElevationSources.h"

#include <QDir>
#include <QGeoCoordinate>
#include <QMetaObject>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QString>
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

// Helpers of the tests that draw the map. Interface thread only.
namespace kestrova::testing {

// Flat ground at 100 m with a 400 m hill 6 km to the north-east of the default station.
inline std::shared_ptr<ElevationProviding> hillTerrain() {
    const GeoCoordinate hill = GeoMath::destination(*CBStation().siteLocation(), 45.0, 6000.0);
    return std::make_shared<FunctionElevation>([hill](const GeoCoordinate& at) {
        const double d = GeoMath::distanceMeters(at, hill);
        return 100.0 + 400.0 * std::exp(-(d * d) / (2.0 * 1500.0 * 1500.0));
    });
}

// Every request fails as if the machine had no network, or, once told so, the
// server answers that it has no such tile; requests are counted. Thread-safe.
class NoNetwork final : public HttpClient {
public:
    HttpResponse get(const std::string&, std::stop_token) override {
        ++requests;
        if (serverWithoutTiles) return HttpResponse{404, {}};
        throw HttpTransportError("Could not resolve host: no network");
    }
    std::atomic<int> requests{0};
    std::atomic<bool> serverWithoutTiles{false};
};

// Writes the three-arc-second tile N36W119 (1201 × 1201 posts, big-endian,
// northern row first) into `folder`, each post at heightAt(latitude, longitude)
// metres, rounded.
inline void writeTileN36W119(const std::filesystem::path& folder,
                             const std::function<double(double latitude, double longitude)>& heightAt) {
    constexpr int side = 1201;
    std::vector<char> bytes(static_cast<std::size_t>(side) * side * 2);
    for (int row = 0; row < side; ++row) {
        const double latitude = 37.0 - row / double(side - 1);
        for (int column = 0; column < side; ++column) {
            const double height = heightAt(latitude, -119.0 + column / double(side - 1));
            const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(height)));
            const std::size_t at = (static_cast<std::size_t>(row) * side + column) * 2;
            bytes[at] = static_cast<char>(sample >> 8);
            bytes[at + 1] = static_cast<char>(sample & 0xff);
        }
    }
    std::ofstream(folder / "N36W119.hgt", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Metres per degree of longitude at `latitude`, as the tests' ridges are laid out.
inline double metersPerDegreeOfLongitude(double latitude) { return 111320.0 * std::cos(latitude * M_PI / 180.0); }

// Waits for the scene graph to draw a frame with the current content.
inline void settle(QQuickWidget* quick) {
    for (int i = 0; i < 3; ++i) {
        QSignalSpy swapped(quick->quickWindow(), &QQuickWindow::afterRendering);
        quick->update();
        swapped.wait(1000);
    }
    QTest::qWait(300);
}

// Where a test leaves its picture called `name`: the build folder, KESTROVA_UI_SCREENSHOT_DIR.
inline QString screenshotPath(const char* name) {
    return QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath(QString::fromUtf8(name));
}

// A point of the map in the view's pixels.
inline QPoint pixelOf(QQuickItem* map, const GeoCoordinate& at) {
    QPointF point;
    QMetaObject::invokeMethod(map, "fromCoordinate", Q_RETURN_ARG(QPointF, point),
                              Q_ARG(QGeoCoordinate, QGeoCoordinate(at.latitude, at.longitude)), Q_ARG(bool, false));
    return point.toPoint();
}

}  // namespace kestrova::testing
