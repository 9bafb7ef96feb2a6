#include "ui/map/ReliefLayerModel.h"

#include <QGeoRectangle>
#include <QGeoShape>
#include <QQuickItem>

namespace kestrova {

ReliefLayerModel::ReliefLayerModel(QObject* parent) : PictureLayerModel(imageProviderName, parent) {
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(idleDelayMilliseconds);
    connect(&idleTimer_, &QTimer::timeout, this, &ReliefLayerModel::readIdleMap);
}

// The producer goes first: it stops its job while the store still exists.
ReliefLayerModel::~ReliefLayerModel() { delete producer_; }

void ReliefLayerModel::setTerrain(ReliefTerrainSource terrain, BackgroundJobs& jobs) {
    delete producer_;
    producer_ = nullptr;
    if (!terrain) {
        picture_.clear();
        emit pictureChanged();
        return;
    }
    producer_ = new ReliefProducer(std::move(terrain), jobs, ReliefStyle{}, this);
    connect(producer_, &ReliefProducer::produced, this, &ReliefLayerModel::imageProduced);
    if (wanted_) want(*wanted_);
}

void ReliefLayerModel::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled_ && producer_) producer_->cancel();
    if (enabled_ && wanted_ && wanted_ != picture_.placement()) want(*wanted_);
    emit pictureChanged();
}

void ReliefLayerModel::showResult(const std::optional<CoverageResult>& result) {
    if (!result) return;  // the terrain stays: it does not depend on a result
    if (const auto placement = MapPicturePlacements::place(MapPicturePlacements::analysisArea(*result),
                                                           MapPicturePlacements::analysisSidePixels)) {
        want(*placement);
    }
}

void ReliefLayerModel::mapIdle(const GeoArea& visible, double viewWidthPixels) {
    if (!producer_) return;
    if (const auto placement = MapPicturePlacements::idleRequest(visible, viewWidthPixels, wanted_)) want(*placement);
}

void ReliefLayerModel::watchMap(QQuickItem* map) {
    map_ = map;
    if (!map) return;
    for (const char* signal : {SIGNAL(centerChanged(QGeoCoordinate)), SIGNAL(zoomLevelChanged(qreal)),
                               SIGNAL(widthChanged()), SIGNAL(heightChanged())}) {
        connect(map, signal, &idleTimer_, SLOT(start()));
    }
    idleTimer_.start();
}

bool ReliefLayerModel::isRendering() const { return producer_ && producer_->isRendering(); }

void ReliefLayerModel::want(const MapPicturePlacement& placement) {
    wanted_ = placement;
    if (enabled_ && producer_) producer_->request(placement);
}

void ReliefLayerModel::imageProduced(const MapPicturePlacement& placement, const QImage& image) {
    picture_.show(placement, image);
    emit pictureChanged();
}

void ReliefLayerModel::readIdleMap() {
    if (!map_) return;
    const QGeoRectangle box = map_->property("visibleRegion").value<QGeoShape>().boundingGeoRectangle();
    if (!box.isValid()) return;
    mapIdle(GeoArea{box.bottomLeft().latitude(), box.topLeft().longitude(), box.topLeft().latitude(),
                    box.bottomRight().longitude()},
            map_->width());
}

}  // namespace kestrova
