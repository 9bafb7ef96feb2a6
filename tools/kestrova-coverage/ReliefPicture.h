#pragma once

#include "ReliefScene.h"

#include <filesystem>

namespace kestrova::ReliefPicture {

// Writes `scene` as a PNG of the relief's size: the relief opaque over white,
// the wedges over it and the station on top. Throws std::runtime_error when the
// file can't be written. Needs no display (raster drawing with QtGui only).
// Threads: a function, safe from any thread.
void write(const ReliefScene& scene, const std::filesystem::path& file);

}  // namespace kestrova::ReliefPicture
