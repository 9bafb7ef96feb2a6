#pragma once

#include "base/ArgbImage.h"
#include "engine/CoverageBand.h"
#include "engine/CoverageResult.h"
#include "engine/ElevationProviding.h"

#include <vector>

namespace kestrova {

class WorkerPool;

// A point on a picture, in pixels from its top-left corner.
struct PicturePoint {
    double x = 0.0;
    double y = 0.0;
};

// What the --relief picture shows, placed on its pixels: the shaded relief of
// the analysis area (the station's range and a margin, on Web Mercator rows so
// that the wedges keep their shape), the coverage wedges over it and the
// station. Plain value.
struct ReliefScene {
    struct Wedge {
        std::vector<PicturePoint> corners;
        ColorRGBA colour;
    };
    ArgbImage relief;  // its size is the picture's
    std::vector<Wedge> wedges;
    PicturePoint station;
};

// The threads a relief's rows fan out over: `count` of them, the helpers from `pool`
// (none: the calling thread alone).
struct ReliefThreads {
    int count = 1;
    WorkerPool* pool = nullptr;
};

// The scene of `result`, `widthPixels` wide (1 to 8192; the height keeps the
// Mercator aspect). Heights come from `heights` (NaN: not held, left clear);
// throws whatever `heights` throws.
// Threads: a function; `heights` is called from several threads at once.
ReliefScene reliefScene(const CoverageResult& result, ElevationProviding& heights, const ReliefThreads& threads,
                        int widthPixels = 1024);

}  // namespace kestrova
