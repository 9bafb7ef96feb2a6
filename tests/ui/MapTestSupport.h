#pragma once

#include "engine/ElevationProviding.h"
#include "geodesy/GeoCoordinate.h"
#include "geodesy/GeoMath.h"
#include "session/CBStation.h"
#include "support/FakeElevationSources.h"

#include <QGeoCoordinate>
#include <QMetaObject>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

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

// Waits for the scene graph to draw a frame with the current content.
inline void settle(QQuickWidget* quick) {
    for (int i = 0; i < 3; ++i) {
        QSignalSpy swapped(quick->quickWindow(), &QQuickWindow::afterRendering);
        quick->update();
        swapped.wait(1000);
    }
    QTest::qWait(300);
}

// A point of the map in the view's pixels.
inline QPoint pixelOf(QQuickItem* map, const GeoCoordinate& at) {
    QPointF point;
    QMetaObject::invokeMethod(map, "fromCoordinate", Q_RETURN_ARG(QPointF, point),
                              Q_ARG(QGeoCoordinate, QGeoCoordinate(at.latitude, at.longitude)), Q_ARG(bool, false));
    return point.toPoint();
}

}  // namespace kestrova::testing
