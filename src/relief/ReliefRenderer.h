#pragma once

#include "base/ArgbImage.h"
#include "engine/ElevationProviding.h"
#include "geodesy/GeoArea.h"
#include "relief/ReliefStyle.h"

#include <stop_token>

namespace kestrova {

class WorkerPool;

// The shaded relief of `area` at `widthPixels` × `heightPixels` (each clamped to
// 1 … 8192; an empty, inverted or non-finite area gives a transparent image).
// Heights are read once at each pixel centre, a row at a time
// (elevationsAlongParallel), never outside the area; slopes come
// from the 3 × 3 pixels around each pixel, the edge pixels using the nearest
// inside. A NaN height means "not held": its pixel is transparent, and a pixel
// beside it uses its own height in that neighbour's place. Rows are filled in
// bands in parallel (runFanOut) on `helpers`, when given, with up to
// style.threadCount threads; without it, on the calling thread alone. A stop
// requested before the call returns ends it within the band each thread has in
// hand, and the call throws CoverageCancelled. Exceptions from `heights` propagate.
// Threads: a pure function; `heights` is called from several threads at once.
ArgbImage renderRelief(ElevationProviding& heights, const GeoArea& area, int widthPixels, int heightPixels,
                       const ReliefStyle& style = {}, std::stop_token stop = {}, WorkerPool* helpers = nullptr);

// The vertical exaggeration a style of 0 gets, for pixels `pixelMeters` across on
// the ground (their mean width and height): 1 at 6 m, 2 at 24 m, 4 at 96 m, 8 at
// 384 m, and at most 10. A pure function: safe from any thread.
double automaticExaggeration(double pixelMeters);

}  // namespace kestrova
