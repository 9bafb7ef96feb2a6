#pragma once

#include "engine/ElevationProviding.h"
#include "engine/WorkerPool.h"
#include "relief/ReliefImage.h"
#include "relief/ReliefStyle.h"
#include "ui/ReliefPlacement.h"

#include <QImage>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

namespace kestrova {

// Makes the terrain one picture reads: heights already held, never downloaded
// (a fresh view each time, so that tiles fetched since show). Called on the
// producer's worker thread.
using ReliefTerrainSource = std::function<std::shared_ptr<ElevationProviding>()>;

// Renders relief images one at a time on its own worker thread, from terrain that
// is already held. A new request stops the one
// in hand and supersedes it: only the newest request's image is ever delivered,
// as produced(). A rendering that fails delivers nothing.
// Threads: an object of the interface thread (every call there); the worker reads
// the terrain and hands images back only through queued calls. The destructor
// stops the work in hand and joins the worker.
class ReliefProducer : public QObject {
    Q_OBJECT

public:
    explicit ReliefProducer(ReliefTerrainSource terrain, ReliefStyle style = {}, QObject* parent = nullptr);
    ~ReliefProducer() override;

    void request(const ReliefPlacement& placement);
    // Stops the work in hand; nothing requested so far is delivered.
    void cancel();
    // True from a request until its image is delivered (or it fails or is cancelled).
    bool isRendering() const { return rendering_; }

signals:
    void produced(const kestrova::ReliefPlacement& placement, const QImage& image);

private:
    void finish(std::uint64_t request, const ReliefPlacement& placement, const QImage& image);

    const ReliefTerrainSource terrain_;
    const ReliefStyle style_;
    std::uint64_t latest_ = 0;
    bool rendering_ = false;
    std::stop_source stop_;
    WorkerPool worker_;  // last: joined first, while everything above still exists
};

// The core's relief pixels as an image ready to draw (premultiplied alpha); a null
// image when the pixels do not match the size. Pure: safe from any thread.
QImage toQImage(const ReliefImage& relief);

}  // namespace kestrova
