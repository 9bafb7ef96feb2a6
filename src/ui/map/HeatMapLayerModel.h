#pragma once

#include "session/qt/JobSlot.h"
#include "session/qt/SessionMetaTypes.h"
#include "ui/map/PictureLayerModel.h"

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
class HeatMapLayerModel : public PictureLayerModel {
    Q_OBJECT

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

    bool isDrawing() const { return drawing_ && drawing_->isBusy(); }

    // The cursor rests over the map at `point` (the map's pixels), over
    // `coordinate`; leave() when it has left the map.
    Q_INVOKABLE void hover(const QGeoCoordinate& coordinate, const QPointF& point);
    Q_INVOKABLE void leave();
    // What the heat map says under the cursor ("S7 · -84.2 dBm"), and where the
    // cursor is; empty while the layer is hidden or the cursor is off the heat map.
    QString reading() const { return reading_; }
    QPointF hoverPoint() const { return hoverPoint_; }

signals:
    // The reading or the cursor's point changed.
    void hoverChanged();

protected:
    // A layer of heat map levels whose pictures the QML asks `imageProviderName` for.
    HeatMapLayerModel(const char* imageProviderName, QObject* parent);

private:
    void draw();
    void pictureDrawn(const MapPicturePlacement& placement, const QImage& picture);
    void updateReading();

    HeatMapRasterPointer heatMap_;
    HeatMapRasterPointer pictured_;  // the heat map of the picture in the store
    std::optional<QGeoCoordinate> hovered_;
    QPointF hoverPoint_;
    QString reading_;
    std::unique_ptr<JobSlot<QImage>> drawing_;  // last: stopped first, while the fields above still exist
};

}  // namespace kestrova
