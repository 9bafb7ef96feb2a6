#pragma once

#include "base/ArgbImage.h"
#include "engine/ElevationProviding.h"
#include "relief/ReliefStyle.h"
#include "session/qt/JobSlot.h"
#include "ui/map/MapPicturePlacement.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

namespace kestrova {

// Makes the terrain one picture reads: heights already held, never downloaded
// (a fresh view each time, so that tiles fetched since show). Called on a
// background thread.
using ReliefTerrainSource = std::function<std::shared_ptr<ElevationProviding>()>;

// Renders relief images one at a time as background jobs, from terrain that is
// already held. A new request stops the one in hand and supersedes it: only the
// newest request's image is ever delivered, as produced(). A rendering that fails
// delivers nothing. Its rows fan out on the jobs' fan-out pool.
// Threads: an object of the interface thread (every call there); the job reads the
// terrain and hands its image back only on the interface thread. The destructor
// stops the work in hand and drops its image.
class ReliefProducer : public QObject {
    Q_OBJECT

public:
    // `jobs` must outlive the producer.
    ReliefProducer(ReliefTerrainSource terrain, BackgroundJobs& jobs, ReliefStyle style = {},
                   QObject* parent = nullptr);

    void request(const MapPicturePlacement& placement);
    // Stops the work in hand; nothing requested so far is delivered.
    void cancel();
    // True from a request until its image is delivered (or it fails or is cancelled).
    bool isRendering() const { return rendering_.isBusy(); }

signals:
    void produced(const kestrova::MapPicturePlacement& placement, const QImage& image);

private:
    const ReliefTerrainSource terrain_;
    const ReliefStyle style_;
    const std::shared_ptr<WorkerPool> helpers_;  // the jobs' fan-out pool
    JobSlot<QImage> rendering_;  // last: stopped first, while everything above still exists
};

// The core's relief pixels as an image ready to draw (premultiplied alpha); a null
// image when the pixels do not match the size. Pure: safe from any thread.
QImage toQImage(const ArgbImage& relief);

}  // namespace kestrova
