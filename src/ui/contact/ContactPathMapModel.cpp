#include "ui/contact/ContactPathMapModel.h"

#include "geodesy/GeoMath.h"

namespace kestrova {

namespace {

bool same(const std::optional<GeoCoordinate>& a, const std::optional<GeoCoordinate>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

}  // namespace

ContactPathMapModel::ContactPathMapModel(QObject* parent) : QObject(parent) {}

void ContactPathMapModel::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    emit changed();
}

void ContactPathMapModel::setStation(std::optional<GeoCoordinate> station) {
    if (same(station_, station)) return;
    station_ = station;
    emit changed();
}

void ContactPathMapModel::setTarget(std::optional<GeoCoordinate> target) {
    if (same(target_, target)) return;
    target_ = target;
    emit changed();
}

QVariantList ContactPathMapModel::path() const {
    QVariantList points;
    if (!station_ || !target_) return points;
    const double bearing = GeoMath::initialBearingDegrees(*station_, *target_);
    const double length = GeoMath::distanceMeters(*station_, *target_);
    const GeoMath::GreatCircleWalk walk(*station_, bearing);
    for (int i = 0; i < pathPointCount; ++i) {
        const GeoCoordinate at = i == pathPointCount - 1 ? *target_ : walk.at(length * i / (pathPointCount - 1));
        points.push_back(QVariant::fromValue(QGeoCoordinate(at.latitude, at.longitude)));
    }
    return points;
}

QGeoCoordinate ContactPathMapModel::targetCoordinate() const {
    return target_ ? QGeoCoordinate(target_->latitude, target_->longitude) : QGeoCoordinate();
}

void ContactPathMapModel::click(const QGeoCoordinate& coordinate) {
    if (!active_ || !coordinate.isValid()) return;
    emit targetClicked(GeoCoordinate{coordinate.latitude(), coordinate.longitude()});
}

}  // namespace kestrova
