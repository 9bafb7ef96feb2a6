#include "session/qt/DeviceLocationService.h"

namespace kestrova {

namespace {

const char* const noAnswer = "The location service did not answer in time.";

}  // namespace

DeviceLocationService::DeviceLocationService(std::unique_ptr<LocationSource> source, QObject* parent,
                                             std::chrono::milliseconds timeout, std::chrono::milliseconds grace)
    : QObject(parent), source_(std::move(source)), timeout_(timeout) {
    qRegisterMetaType<QVector<GeoCoordinate>>();  // for answers queued from another thread
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(timeout_ + grace);
    connect(&watchdog_, &QTimer::timeout, this, &DeviceLocationService::watchdogFired);
    // Queued when the source signals from another thread, direct otherwise.
    connect(source_.get(), &LocationSource::authorizationChanged, this,
            &DeviceLocationService::authorizationChanged);
    connect(source_.get(), &LocationSource::locationsUpdated, this, &DeviceLocationService::locationsUpdated);
    connect(source_.get(), &LocationSource::failed, this, &DeviceLocationService::failed);
}

void DeviceLocationService::requestCurrentLocation() {
    setState(State::requesting);
    watchdog_.start();
    switch (source_->authorization()) {
    case LocationSource::Authorization::restricted:
    case LocationSource::Authorization::denied: setState(State::denied); break;
    case LocationSource::Authorization::notDetermined: source_->requestAuthorization(); break;
    case LocationSource::Authorization::authorized: requestFix(); break;
    }
}

void DeviceLocationService::authorizationChanged() {
    switch (source_->authorization()) {
    case LocationSource::Authorization::restricted:
    case LocationSource::Authorization::denied: setState(State::denied); break;
    case LocationSource::Authorization::authorized: requestFix(); break;
    case LocationSource::Authorization::notDetermined: break;
    }
}

void DeviceLocationService::locationsUpdated(const QVector<GeoCoordinate>& locations) {
    if (locations.isEmpty()) return;
    if (lastCoordinate_ != locations.back()) {
        lastCoordinate_ = locations.back();
        emit lastCoordinateChanged();
    }
    setState(State::idle);
}

void DeviceLocationService::failed(const QString& description) { setState(State::failed, description); }

void DeviceLocationService::watchdogFired() {
    if (state_ == State::requesting) setState(State::failed, QString::fromUtf8(noAnswer));
}

void DeviceLocationService::requestFix() {
    if (state_ == State::requesting) watchdog_.start();  // the fix gets its full time
    source_->requestLocation(timeout_);
}

void DeviceLocationService::setState(State state, const QString& failureMessage) {
    if (state != State::requesting) watchdog_.stop();
    if (state_ == state && failureMessage_ == failureMessage) return;
    state_ = state;
    failureMessage_ = failureMessage;
    emit stateChanged();
}

}  // namespace kestrova
