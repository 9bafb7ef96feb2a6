#pragma once

#include "engine/ElevationProviding.h"
#include "relief/ReliefArea.h"
#include "relief/ReliefImage.h"
#include "relief/ReliefStyle.h"

#include <stop_token>

namespace kestrova {

// The shaded relief of `area` at `widthPixels` × `heightPixels` (each clamped to
// 1 … 8192; an empty, inverted or non-finite area gives a transparent image).
// Heights are read once at each pixel centre, a row at a time
// (elevationsAlongParallel), never outside the area; slopes come
// from the 3 × 3 pixels around each pixel, the edge pixels using the nearest
// inside. A NaN height means "not held": its pixel is transparent, and a pixel
// beside it uses its own height in that neighbour's place. Rows are filled in
// parallel on a bounded pool owned by the call. A stop request ends the call
// early with an incomplete image (rows not yet shaded are transparent).
// Exceptions from `heights` propagate.
// Threads: a pure function; `heights` is called from several threads at once.
ReliefImage renderRelief(ElevationProviding& heights, const ReliefArea& area, int widthPixels, int heightPixels,
                         const ReliefStyle& style = {}, std::stop_token stop = {});

}  // namespace kestrova
