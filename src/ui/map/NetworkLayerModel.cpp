#include "ui/map/NetworkLayerModel.h"

#include "cb/CBBands.h"
#include "session/qt/NetworkViewModel.h"
#include "ui/map/HeatMapPicture.h"
#include "ui/map/ReliefProducer.h"

#include <exception>
#include <new>

namespace kestrova {

NetworkLayerModel::NetworkLayerModel(QObject* parent) : PictureLayerModel(imageProviderName, parent) {}

// drawing_ stops the job in hand and drops its picture.
NetworkLayerModel::~NetworkLayerModel() = default;

void NetworkLayerModel::show(NetworkViewModel& network, BackgroundJobs& jobs) {
    network_ = &network;
    drawing_ = std::make_unique<JobSlot<QImage>>(jobs);
    connect(&network, &NetworkViewModel::networkChanged, this, [this] {
        draw();
        updateReading();
        emit networkChanged();
    });
    for (const auto change : {&NetworkViewModel::isCalculatingChanged, &NetworkViewModel::progressChanged,
                              &NetworkViewModel::errorMessageChanged}) {
        connect(&network, change, this, &NetworkLayerModel::networkChanged);
    }
    draw();
    emit networkChanged();
}

bool NetworkLayerModel::hasNetwork() const { return network_ && network_->hasNetwork(); }

QVariantList NetworkLayerModel::legend() const { return network_ ? network_->legend() : QVariantList(); }

QString NetworkLayerModel::failureLine() const { return network_ ? network_->failureLine() : QString(); }

bool NetworkLayerModel::isCalculating() const { return network_ && network_->isCalculating(); }

double NetworkLayerModel::progress() const { return network_ ? network_->progress() : 0.0; }

QString NetworkLayerModel::errorMessage() const { return network_ ? network_->errorMessage() : QString(); }

void NetworkLayerModel::hover(const QGeoCoordinate& coordinate, const QPointF& point) {
    hovered_ = coordinate;
    hoverPoint_ = point;
    updateReading();
}

void NetworkLayerModel::leave() {
    hovered_.reset();
    updateReading();
}

void NetworkLayerModel::draw() {
    const std::shared_ptr<const BestServerMap> map = network_ ? network_->map() : nullptr;
    if (!map) {
        if (drawing_) drawing_->stop();
        pictured_.reset();
        picture_.clear();
        emit pictureChanged();
        return;
    }
    if (!drawing_ || map == pictured_) return;
    const auto placement = HeatMapPicture::placement(map->grid);
    if (!placement) return;
    try {
        drawing_->start(
            [map, placement = *placement](std::stop_token stop, const JobSlot<QImage>::Report&) {
                return toQImage(HeatMapPicture::render(*map, CBBands::all(), placement, stop));
            },
            [this, map, placement = *placement](QImage picture) {
                if (picture.isNull()) return;
                pictured_ = map;
                picture_.show(placement, picture);
                emit pictureChanged();
            },
            [](std::exception_ptr) {
                // A picture that could not be drawn shows nothing new.
            });
    } catch (const std::bad_alloc&) {
        // No job could be queued: nothing is drawing.
    }
}

void NetworkLayerModel::updateReading() {
    QString reading;
    if (network_ && hovered_ && hovered_->isValid()) {
        reading = network_->reading(GeoCoordinate{hovered_->latitude(), hovered_->longitude()});
    }
    if (reading == reading_ && reading.isEmpty()) return;
    reading_ = reading;
    emit hoverChanged();
}

}  // namespace kestrova
