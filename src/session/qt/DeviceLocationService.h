#pragma once

#include "geodesy/GeoCoordinate.h"
#include "session/qt/LocationSource.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace kestrova {

// The computer's own location, one fix per request: the state of the last
// request and the latest coordinate received. A request always ends in idle,
// denied or failed: the source is asked with a time-out, and a watchdog of this
// service fails a request that the source leaves unanswered.
// Threads: an object of the interface thread; the source's answers are taken
// there (queued when the source signals from another thread).
class DeviceLocationService : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)
    Q_PROPERTY(bool hasLastCoordinate READ hasLastCoordinate NOTIFY lastCoordinateChanged)

public:
    enum class State { idle, requesting, denied, failed };
    Q_ENUM(State)

    // How long the source is given for one fix, and the watchdog's extra grace.
    static constexpr std::chrono::milliseconds requestTimeout{30000};
    static constexpr std::chrono::milliseconds watchdogGrace{5000};

    explicit DeviceLocationService(std::unique_ptr<LocationSource> source, QObject* parent = nullptr,
                                   std::chrono::milliseconds timeout = requestTimeout,
                                   std::chrono::milliseconds grace = watchdogGrace);

    State state() const { return state_; }
    // The platform's description while the state is failed, else empty.
    QString failureMessage() const { return failureMessage_; }
    std::optional<GeoCoordinate> lastCoordinate() const { return lastCoordinate_; }
    bool hasLastCoordinate() const { return lastCoordinate_.has_value(); }

    Q_INVOKABLE void requestCurrentLocation();

signals:
    void stateChanged();
    void lastCoordinateChanged();

private:
    void authorizationChanged();
    void locationsUpdated(const QVector<GeoCoordinate>& locations);
    void failed(const QString& description);
    void watchdogFired();
    void requestFix();
    void setState(State state, const QString& failureMessage = {});

    std::unique_ptr<LocationSource> source_;
    std::chrono::milliseconds timeout_;
    QTimer watchdog_;
    State state_ = State::idle;
    QString failureMessage_;
    std::optional<GeoCoordinate> lastCoordinate_;
};

}  // namespace kestrova
