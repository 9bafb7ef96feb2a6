#include "ui/map/HeatMapLayerModel.h"

#include "cb/CBBands.h"
#include "heatmap/HeatMapReading.h"
#include "ui/map/HeatMapPicture.h"
#include "ui/map/ReliefProducer.h"

#include <exception>
#include <new>

namespace kestrova {

HeatMapLayerModel::HeatMapLayerModel(QObject* parent) : HeatMapLayerModel(imageProviderName, parent) {}

HeatMapLayerModel::HeatMapLayerModel(const char* providerName, QObject* parent)
    : PictureLayerModel(providerName, parent) {}

// drawing_ stops the job in hand and drops its picture.
HeatMapLayerModel::~HeatMapLayerModel() = default;

void HeatMapLayerModel::setJobs(BackgroundJobs& jobs) {
    drawing_ = std::make_unique<JobSlot<QImage>>(jobs);
    draw();
}

void HeatMapLayerModel::setHeatMap(HeatMapRasterPointer heatMap) {
    if (heatMap == heatMap_) return;
    heatMap_ = std::move(heatMap);
    if (!heatMap_) {
        if (drawing_) drawing_->stop();
        pictured_.reset();
        picture_.clear();
        emit pictureChanged();
    }
    draw();
    updateReading();
}

void HeatMapLayerModel::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    draw();
    emit pictureChanged();
    updateReading();
}

void HeatMapLayerModel::hover(const QGeoCoordinate& coordinate, const QPointF& point) {
    hovered_ = coordinate;
    hoverPoint_ = point;
    updateReading();
}

void HeatMapLayerModel::leave() {
    hovered_.reset();
    updateReading();
}

void HeatMapLayerModel::draw() {
    if (!enabled_ || !drawing_ || !heatMap_ || heatMap_ == pictured_) return;
    const auto placement = HeatMapPicture::placement(heatMap_->grid);
    if (!placement) return;
    try {
        drawing_->start(
            [heatMap = heatMap_, placement = *placement](std::stop_token stop, const JobSlot<QImage>::Report&) {
                return toQImage(HeatMapPicture::render(*heatMap, CBBands::all(), placement, stop));
            },
            [this, heatMap = heatMap_, placement = *placement](QImage picture) {
                if (picture.isNull()) return;
                pictured_ = heatMap;
                pictureDrawn(placement, picture);
            },
            [](std::exception_ptr) {
                // A picture that could not be drawn shows nothing new.
            });
    } catch (const std::bad_alloc&) {
        // No job could be queued: nothing is drawing.
    }
}

void HeatMapLayerModel::pictureDrawn(const MapPicturePlacement& placement, const QImage& picture) {
    picture_.show(placement, picture);
    emit pictureChanged();
}

void HeatMapLayerModel::updateReading() {
    QString reading;
    if (enabled_ && heatMap_ && hovered_ && hovered_->isValid()) {
        const auto words = heatMapReading(*heatMap_, GeoCoordinate{hovered_->latitude(), hovered_->longitude()});
        if (words) reading = QString::fromStdString(*words);
    }
    reading_ = reading;
    emit hoverChanged();
}

}  // namespace kestrova
