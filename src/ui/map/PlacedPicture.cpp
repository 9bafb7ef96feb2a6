#include "ui/map/PlacedPicture.h"

namespace kestrova {

void PlacedPicture::show(const MapPicturePlacement& placement, const QImage& image) {
    store_->set(image);
    placement_ = placement;
    ++number_;
}

void PlacedPicture::clear() {
    store_->set(QImage());
    placement_.reset();
}

QUrl PlacedPicture::source() const {
    if (!placement_) return {};
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(providerName_)).arg(number_));
}

QGeoCoordinate PlacedPicture::topLeft() const {
    if (!placement_) return {};
    // An area across the antimeridian may start west of -180°: the same meridian, one turn east.
    const double west = placement_->area.westDegrees;
    return QGeoCoordinate(placement_->area.northDegrees, west < -180.0 ? west + 360.0 : west);
}

}  // namespace kestrova
