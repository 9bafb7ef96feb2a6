#pragma once

#include "ui/map/MapPicturePlacement.h"
#include "ui/map/PlacedPicture.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace kestrova {

// What every picture layer of the coverage map shows its QML image item: the
// picture (from the store the engine's image provider reads), where it lies, at
// which zoom level it has its natural size, and whether it is shown at all (the
// layer switched on and a picture in hand). A layer changes `picture_` and
// `enabled_` and then emits pictureChanged.
// Threads: an object of the interface thread.
class PictureLayerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY pictureChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY pictureChanged)
    Q_PROPERTY(QGeoCoordinate topLeft READ topLeft NOTIFY pictureChanged)
    Q_PROPERTY(double zoomLevel READ zoomLevel NOTIFY pictureChanged)
    Q_PROPERTY(double itemWidth READ itemWidth NOTIFY pictureChanged)
    Q_PROPERTY(double itemHeight READ itemHeight NOTIFY pictureChanged)

public:
    bool isEnabled() const { return enabled_; }

    // The store the QML engine's image provider reads.
    std::shared_ptr<const MapPictureStore> store() const { return picture_.store(); }
    const std::optional<MapPicturePlacement>& shownPlacement() const { return picture_.placement(); }

    bool shown() const { return enabled_ && picture_.placement().has_value(); }
    QUrl source() const { return picture_.source(); }
    QGeoCoordinate topLeft() const { return picture_.topLeft(); }
    double zoomLevel() const { return picture_.zoomLevel(); }
    double itemWidth() const { return picture_.itemWidth(); }
    double itemHeight() const { return picture_.itemHeight(); }

signals:
    void pictureChanged();

protected:
    PictureLayerModel(const char* imageProviderName, QObject* parent) : QObject(parent), picture_(imageProviderName) {}

    PlacedPicture picture_;
    bool enabled_ = true;
};

}  // namespace kestrova
