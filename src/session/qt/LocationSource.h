#pragma once

#include "geodesy/GeoCoordinate.h"
#include "session/qt/SessionMetaTypes.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <chrono>

namespace kestrova {

// The platform's positioning as the device location service sees it: an
// authorization status, a way to ask for it, and one-shot fixes. Answers arrive
// as signals, possibly on another thread.
// Threads: an object of the interface thread; its functions are called there.
class LocationSource : public QObject {
    Q_OBJECT

public:
    enum class Authorization { notDetermined, restricted, denied, authorized };

    using QObject::QObject;

    virtual Authorization authorization() const = 0;
    // Asks the user for access; the answer comes as authorizationChanged().
    virtual void requestAuthorization() = 0;
    // Asks for one fix that must arrive within `timeout`; the answer comes as
    // locationsUpdated() or failed().
    virtual void requestLocation(std::chrono::milliseconds timeout) = 0;

signals:
    void authorizationChanged();
    // Oldest first.
    void locationsUpdated(const QVector<kestrova::GeoCoordinate>& locations);
    void failed(const QString& description);
};

}  // namespace kestrova
