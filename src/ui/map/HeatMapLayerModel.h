#pragma once

#include "session/qt/JobSlot.h"
#include "session/qt/SessionMetaTypes.h"
#include "ui/map/PlacedPicture.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace kestrova {

// The heat map layer of the coverage map: the picture its QML item shows (where
// it lies, and at which zoom level it has its natural size), and the reading
// under the cursor. Each new heat map is drawn into a picture as a background
// job (a newer heat map stops the one in hand); while switched off the layer
// shows and reads nothing, and keeps its picture for when it is switched on.
// Threads: an object of the interface thread; the job draws from its own share
// of the heat map and hands the picture back on this thread.
class HeatMapLayerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY pictureChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY pictureChanged)
    Q_PROPERTY(QGeoCoordinate topLeft READ topLeft NOTIFY pictureChanged)
    Q_PROPERTY(double zoomLevel READ zoomLevel NOTIFY pictureChanged)
    Q_PROPERTY(double itemWidth READ itemWidth NOTIFY pictureChanged)
    Q_PROPERTY(double itemHeight READ itemHeight NOTIFY pictureChanged)

public:
    // The name of the image provider the QML asks for the picture.
    static constexpr const char* imageProviderName = "kestrovaHeatMap";

    explicit HeatMapLayerModel(QObject* parent = nullptr);
    ~HeatMapLayerModel() override;

    // The jobs that draw the pictures, which must outlive this model; until
    // they are set nothing is drawn.
    void setJobs(BackgroundJobs& jobs);
    // A new heat map (or none).
    void setHeatMap(HeatMapRasterPointer heatMap);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The store the QML engine's image provider reads.
    std::shared_ptr<const ReliefImageStore> store() const { return picture_.store(); }
    bool isDrawing() const { return drawing_ && drawing_->isBusy(); }
    const std::optional<ReliefPlacement>& shownPlacement() const { return picture_.placement(); }

    bool shown() const { return enabled_ && picture_.placement().has_value(); }
    QUrl source() const { return picture_.source(); }
    QGeoCoordinate topLeft() const { return picture_.topLeft(); }
    double zoomLevel() const { return picture_.zoomLevel(); }
    double itemWidth() const { return picture_.itemWidth(); }
    double itemHeight() const { return picture_.itemHeight(); }

    // The cursor rests over the map at `point` (the map's pixels), over
    // `coordinate`; leave() when it has left the map.
    Q_INVOKABLE void hover(const QGeoCoordinate& coordinate, const QPointF& point);
    Q_INVOKABLE void leave();
    // What the heat map says under the cursor ("S7 · -84.2 dBm"), and where the
    // cursor is; empty while the layer is hidden or the cursor is off the heat map.
    QString reading() const { return reading_; }
    QPointF hoverPoint() const { return hoverPoint_; }

signals:
    void pictureChanged();
    // The reading or the cursor's point changed.
    void hoverChanged();

private:
    void draw();
    void pictureDrawn(const ReliefPlacement& placement, const QImage& picture);
    void updateReading();

    PlacedPicture picture_{imageProviderName};
    bool enabled_ = true;
    HeatMapRasterPointer heatMap_;
    HeatMapRasterPointer pictured_;  // the heat map of the picture in the store
    std::optional<QGeoCoordinate> hovered_;
    QPointF hoverPoint_;
    QString reading_;
    std::unique_ptr<JobSlot<QImage>> drawing_;  // last: stopped first, while the fields above still exist
};

}  // namespace kestrova
