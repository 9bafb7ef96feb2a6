#include "ui/map/ReliefProducer.h"

#include "relief/ReliefRenderer.h"

#include <cstring>
#include <exception>
#include <new>

namespace kestrova {

QImage toQImage(const ArgbImage& relief) {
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

namespace {

// The style's threads, or the application's when it names none.
ReliefStyle withThreads(ReliefStyle style, int workers) {
    if (style.threadCount <= 0) style.threadCount = workers;
    return style;
}

}  // namespace

ReliefProducer::ReliefProducer(ReliefTerrainSource terrain, BackgroundJobs& jobs, ReliefStyle style, QObject* parent)
    : QObject(parent),
      terrain_(std::move(terrain)),
      style_(withThreads(style, jobs.fanOutWorkers())),
      helpers_(jobs.fanOutPool()),
      rendering_(jobs) {}

void ReliefProducer::request(const MapPicturePlacement& placement) {
    try {
        rendering_.start(
            [placement, terrain = terrain_, style = style_, helpers = helpers_](std::stop_token stop,
                                                                                const JobSlot<QImage>::Report&) {
                const std::shared_ptr<ElevationProviding> heights = terrain ? terrain() : nullptr;
                if (!heights || stop.stop_requested()) return QImage();
                // A picture stopped part-way throws CoverageCancelled: no picture of the area.
                return toQImage(renderRelief(*heights, placement.area, placement.widthPixels, placement.heightPixels,
                                             style, stop, helpers.get()));
            },
            [this, placement](QImage image) {
                if (!image.isNull()) emit produced(placement, image);
            },
            [](std::exception_ptr) {
                // A failed rendering delivers nothing.
            });
    } catch (const std::bad_alloc&) {
        // No job could be queued: nothing is rendering.
    }
}

void ReliefProducer::cancel() { rendering_.stop(); }

}  // namespace kestrova
