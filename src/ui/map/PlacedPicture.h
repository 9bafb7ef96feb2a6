#pragma once

#include "ui/map/MapPicturePlacement.h"
#include "ui/map/MapPictureProvider.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QUrl>

#include <memory>
#include <optional>

namespace kestrova {

// A picture a map layer shows through a QML image item: the image the engine's
// image provider hands out (from a shared store), where it lies, and an
// "image://<provider>/<n>" address that changes with every new picture so that
// the item loads it again. Owned by one layer model.
// Threads: used on the interface thread; the store it shares is thread-safe.
class PlacedPicture {
public:
    explicit PlacedPicture(const char* imageProviderName) : providerName_(imageProviderName) {}

    void show(const MapPicturePlacement& placement, const QImage& image);
    void clear();

    // The store the QML engine's image provider reads.
    std::shared_ptr<const MapPictureStore> store() const { return store_; }
    // Where the picture in the store lies, if there is one.
    const std::optional<MapPicturePlacement>& placement() const { return placement_; }

    // Empty (or 0) while there is no picture.
    QUrl source() const;
    QGeoCoordinate topLeft() const;
    double zoomLevel() const { return placement_ ? placement_->zoomLevel : 0.0; }
    double itemWidth() const { return placement_ ? placement_->itemWidth : 0.0; }
    double itemHeight() const { return placement_ ? placement_->itemHeight : 0.0; }

private:
    const char* providerName_;
    std::shared_ptr<MapPictureStore> store_ = std::make_shared<MapPictureStore>();
    std::optional<MapPicturePlacement> placement_;
    quint64 number_ = 0;
};

}  // namespace kestrova
