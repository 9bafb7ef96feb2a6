#pragma once

#include "base/AtomicFile.h"
#include "engine/CoverageResult.h"
#include "engine/ElevationProviding.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kestrova::ReliefPicture {

// A PNG `widthPixels` wide: the shaded relief of the analysis area (the
// station's range and a margin, on Web Mercator rows so that the wedges keep
// their shape), opaque over white, with the coverage wedges and the station drawn
// over it. Heights come from `heights` (NaN: not held, left white). Throws
// std::runtime_error when the PNG can't be made, and whatever `heights` throws.
// Needs no display (raster drawing only).
// Threads: a function; `heights` is called from several threads at once.
std::vector<std::uint8_t> png(const CoverageResult& result, ElevationProviding& heights, int widthPixels = 1024);

// Writes png(result, heights) to `file` atomically; throws std::runtime_error
// with the reason when it can't.
void write(const CoverageResult& result, ElevationProviding& heights, const std::filesystem::path& file,
           FileDurability durability = FileDurability::synced);

}  // namespace kestrova::ReliefPicture
