#include "ui/map/MapPictureProvider.h"

namespace kestrova {

void MapPictureStore::set(const QImage& image) {
    const std::lock_guard lock(mutex_);
    image_ = image;
}

QImage MapPictureStore::image() const {
    const std::lock_guard lock(mutex_);
    return image_;
}

MapPictureProvider::MapPictureProvider(std::shared_ptr<const MapPictureStore> store)
    : QQuickImageProvider(QQuickImageProvider::Image), store_(std::move(store)) {}

QImage MapPictureProvider::requestImage(const QString&, QSize* size, const QSize& requestedSize) {
    QImage image = store_->image();
    if (size) *size = image.size();
    if (requestedSize.width() > 0 && requestedSize.height() > 0 && !image.isNull() && requestedSize != image.size()) {
        image = image.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace kestrova
