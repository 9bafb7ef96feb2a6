#pragma once

#include "cb/CBSetup.h"
#include "engine/ElevationProviding.h"
#include "engine/SiteParameters.h"
#include "heatmap/HeatMapInputs.h"
#include "heatmap/HeatMapRaster.h"

#include <functional>
#include <memory>
#include <stop_token>

namespace kestrova {

class WorkerPool;

// The signal heat map: the predicted level at every terrain post of the
// analysis disc. Rays run from the station to every pixel on the grid's edge,
// sampled at the grid's spacing; each pixel is scored once, by the ray that
// passes nearest its centre, exactly as a coverage sample is scored (power,
// antenna gain and pattern toward the ray, receiver gain and polarization, the
// chosen model on the terrain between). The same path loss gives the other
// station talking back (CBSetup::talkBackParameters) and the two-way level.
//
// Threads: a value; one calculator (and its copies) may run several heat maps
// at once. Each stage of a heat map fans out (runFanOut) over `workerCount`
// threads, the helpers from a pool the calculator and its copies share (given,
// so that other runs can share it too, or made for it), started on first use.
// However a call ends, it returns only once no thread holds a part of it.
class HeatMapCalculator {
public:
    // Fraction done, rising strictly to 1.0 (each stage in steps of one of its
    // items, or of 1/100 of it beyond 100 items), one call at a time, on the
    // calling thread, never after the call has returned nor after a stop; 1.0
    // only for a call that returns its heat map. An exception it throws ends
    // the run.
    using Progress = std::function<void(double fraction)>;

    // `workerCount` threads per stage (the program's defaultWorkerCount, or 1 to
    // keep to the calling thread); helpers from `helpers`, or a pool of its own.
    explicit HeatMapCalculator(int workerCount, std::shared_ptr<WorkerPool> helpers = nullptr);

    int workerCount;
    // The pool its helpers come from, for other calculations to share.
    const std::shared_ptr<WorkerPool>& helpers() const { return helpers_; }

    // The heat map of `setup` at `site` (as CBSetup::siteParameters makes them;
    // the radius is site.maxAnalysisRangeKm), heights read through `terrain`
    // (each post of the disc once; borrowed for the call). Throws HeatMapError
    // for inputs no heat map can be made of, the terrain source's errors
    // unchanged, and CoverageCancelled when `stop` is requested before the call
    // returns: the run then ends within the ray or row each thread has in hand.
    HeatMapResult compute(const CBSetup& setup, const SiteParameters& site, const HeatMapInputs& inputs,
                          ElevationProviding& terrain, const Progress& progress = {},
                          std::stop_token stop = {}) const;

private:
    std::shared_ptr<WorkerPool> helpers_;
};

}  // namespace kestrova
