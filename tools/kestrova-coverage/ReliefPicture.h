#pragma once

#include "engine/CoverageResult.h"
#include "engine/ElevationProviding.h"

#include <filesystem>

namespace kestrova::ReliefPicture {

// Writes a PNG `widthPixels` wide: the shaded relief of the analysis area (the
// station's range and a margin, on Web Mercator rows so that the wedges keep
// their shape), opaque over white, with the coverage wedges and the station drawn
// over it. Heights come from `heights` (NaN: not held, left white). Throws
// std::runtime_error when the file can't be written, and whatever `heights`
// throws. Needs no display (raster drawing only).
// Threads: a function; `heights` is called from several threads at once.
void write(const CoverageResult& result, ElevationProviding& heights, const std::filesystem::path& file,
           int widthPixels = 1024);

}  // namespace kestrova::ReliefPicture
