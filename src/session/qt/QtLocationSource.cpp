#include "session/qt/QtLocationSource.h"

#include <QGeoPositionInfoSource>

namespace kestrova {

namespace {

const char* const noService = "No location service is available on this computer.";

QString describe(QGeoPositionInfoSource::Error error) {
    switch (error) {
    case QGeoPositionInfoSource::ClosedError: return QStringLiteral("The location service was closed.");
    case QGeoPositionInfoSource::AccessError: return QStringLiteral("Location access is not allowed.");
    default: return QStringLiteral("The location service reported an unknown error.");
    }
}

}  // namespace

QtLocationSource::QtLocationSource(SourceFactory makeSource, QObject* parent)
    : LocationSource(parent), makeSource_(std::move(makeSource)) {}

QGeoPositionInfoSource* QtLocationSource::defaultSource(QObject* parent) {
    return QGeoPositionInfoSource::createDefaultSource(parent);
}

bool QtLocationSource::ensureSource() {
    if (source_) return true;
    source_ = makeSource_ ? makeSource_(this) : nullptr;
    if (!source_) return false;
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
        const QGeoCoordinate at = info.coordinate();
        if (!at.isValid()) {
            emit failed(QStringLiteral("The location service gave an invalid position."));
            return;
        }
        emit locationsUpdated({GeoCoordinate{at.latitude(), at.longitude()}});
    });
    connect(source_, &QGeoPositionInfoSource::updateTimeout, this,
            [this] { emit failed(QStringLiteral("The location service did not answer in time.")); });
    connect(source_, qOverload<QGeoPositionInfoSource::Error>(&QGeoPositionInfoSource::error), this,
            [this](QGeoPositionInfoSource::Error error) {
                if (error == QGeoPositionInfoSource::AccessError) {
                    // Denied for this request (read during the signal); the next one asks again.
                    authorization_ = Authorization::denied;
                    emit authorizationChanged();
                    authorization_ = Authorization::authorized;
                } else {
                    emit failed(describe(error));
                }
            });
    return true;
}

void QtLocationSource::requestLocation(std::chrono::milliseconds timeout) {
    if (!ensureSource() || source_->supportedPositioningMethods() == QGeoPositionInfoSource::NoPositioningMethods) {
        emit failed(QString::fromUtf8(noService));
        return;
    }
    source_->requestUpdate(static_cast<int>(timeout.count()));
}

}  // namespace kestrova
