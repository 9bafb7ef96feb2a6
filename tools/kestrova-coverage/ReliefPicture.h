#pragma once

#include "ReliefScene.h"

#include <cstdint>
#include <vector>

namespace kestrova::ReliefPicture {

// `scene` as PNG bytes, a picture of the relief's size: the relief opaque over
// white, the wedges over it and the station on top. Throws std::runtime_error
// when the PNG can't be made. Needs no display (raster drawing with QtGui only).
// Threads: a function, safe from any thread.
std::vector<std::uint8_t> png(const ReliefScene& scene);

}  // namespace kestrova::ReliefPicture
