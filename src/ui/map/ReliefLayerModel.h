#pragma once

#include "engine/CoverageResult.h"
#include "engine/ElevationProviding.h"
#include "ui/map/MapPicturePlacement.h"
#include "ui/map/PictureLayerModel.h"
#include "ui/map/ReliefProducer.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class QQuickItem;

namespace kestrova {

// The shaded-relief layer of the coverage map: what its QML item shows (the image,
// where it lies and at which zoom level it has its natural size), and when a new
// image is rendered: after each result, over the analysis area, and once the map
// has been idle for a moment over ground the shown image does not cover well.
// Images come from a ReliefProducer over terrain that is already held; without
// terrain, or while switched off, the layer shows nothing and renders nothing.
// Threads: an object of the interface thread.
class ReliefLayerModel : public PictureLayerModel {
    Q_OBJECT

public:
    // The name of the image provider the QML asks for the image.
    static constexpr const char* imageProviderName = "kestrovaRelief";
    // How long the map must stay still before the visible ground is rendered.
    static constexpr int idleDelayMilliseconds = 400;

    explicit ReliefLayerModel(QObject* parent = nullptr);
    ~ReliefLayerModel() override;

    // Where the terrain to shade comes from (none shows nothing), and the jobs
    // that render it, which must outlive this model.
    void setTerrain(ReliefTerrainSource terrain, BackgroundJobs& jobs);
    void setEnabled(bool enabled);

    // A new result (or none): a result's analysis area is rendered.
    void showResult(const std::optional<CoverageResult>& result);
    // The map showing `visible` across `viewWidthPixels` has come to rest.
    void mapIdle(const GeoArea& visible, double viewWidthPixels);
    // Follows the QML map's camera: its rest, after a short delay, calls mapIdle.
    void watchMap(QQuickItem* map);

    bool isRendering() const;

private:
    void want(const MapPicturePlacement& placement);
    void imageProduced(const MapPicturePlacement& placement, const QImage& image);
    void readIdleMap();

    ReliefProducer* producer_ = nullptr;
    std::optional<MapPicturePlacement> wanted_;  // the newest placement asked for
    QTimer idleTimer_;
    QPointer<QQuickItem> map_;
};

}  // namespace kestrova
