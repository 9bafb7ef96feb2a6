#include "ui/ReliefProducer.h"

#include "relief/ReliefRenderer.h"

#include <cstring>
#include <exception>

namespace kestrova {

QImage toQImage(const ReliefImage& relief) {
    if (relief.width <= 0 || relief.height <= 0 ||
        relief.argb.size() != static_cast<std::size_t>(relief.width) * static_cast<std::size_t>(relief.height)) {
        return {};
    }
    QImage image(relief.width, relief.height, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(relief.width) * sizeof(std::uint32_t);
    for (int row = 0; row < relief.height; ++row) {
        std::memcpy(image.scanLine(row), relief.argb.data() + static_cast<std::size_t>(row) * relief.width, rowBytes);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

ReliefProducer::ReliefProducer(ReliefTerrainSource terrain, ReliefStyle style, QObject* parent)
    : QObject(parent), terrain_(std::move(terrain)), style_(style) {
    worker_.reserve(1);
}

ReliefProducer::~ReliefProducer() { stop_.request_stop(); }

void ReliefProducer::request(const ReliefPlacement& placement) {
    stop_.request_stop();
    stop_ = std::stop_source();
    const std::uint64_t request = ++latest_;
    rendering_ = true;
    auto job = [this, request, placement, terrain = terrain_, style = style_, stop = stop_.get_token()] {
        if (stop.stop_requested()) return;
        QImage image;
        try {
            const std::shared_ptr<ElevationProviding> heights = terrain ? terrain() : nullptr;
            if (heights) {
                image = toQImage(renderRelief(*heights, placement.area, placement.widthPixels, placement.heightPixels,
                                              style, stop));
            }
        } catch (const std::exception&) {
            image = QImage();  // a failed rendering delivers nothing
        }
        if (stop.stop_requested()) return;
        // `this` lives until the worker is joined; the call runs on its thread.
        QMetaObject::invokeMethod(
            this, [this, request, placement, image] { finish(request, placement, image); }, Qt::QueuedConnection);
    };
    try {
        worker_.submit(std::move(job));
    } catch (const std::bad_alloc&) {
        rendering_ = false;
    }
}

void ReliefProducer::cancel() {
    stop_.request_stop();
    ++latest_;
    rendering_ = false;
}

void ReliefProducer::finish(std::uint64_t request, const ReliefPlacement& placement, const QImage& image) {
    if (request != latest_) return;
    rendering_ = false;
    if (!image.isNull()) emit produced(placement, image);
}

}  // namespace kestrova
