#pragma once

#include "engine/ElevationProviding.h"
#include "relief/ReliefArea.h"
#include "relief/ReliefImage.h"
#include "relief/ReliefStyle.h"

#include <stop_token>

namespace kestrova {

// The shaded relief of `area` at `widthPixels` × `heightPixels` (each clamped to
// 1 … 8192; an empty or inverted area gives a transparent image). Heights are read
// once per pixel centre plus a one-pixel border, through `heights`; a NaN height
// means "not held" and its pixel is transparent (a pixel beside one is shaded
// from the heights that are held). Rows are filled in parallel on a bounded pool
// owned by the call. A stop request ends the call early with a partial image
// whose unfinished rows are transparent. Exceptions from `heights` propagate.
// Threads: a pure function; `heights` is called from several threads at once.
ReliefImage renderRelief(ElevationProviding& heights, const ReliefArea& area, int widthPixels, int heightPixels,
                         const ReliefStyle& style = {}, std::stop_token stop = {});

}  // namespace kestrova
