#pragma once

#include <cstdint>
#include <vector>

namespace kestrova {

// A picture of `width` × `height` pixels (a rendered relief, a heat map drawn for
// the map), row 0 on the northern edge, each pixel 0xAARRGGBB, not premultiplied
// (the layout of QImage::Format_ARGB32). Fully transparent (0) where it shows
// nothing. A plain value.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t pixel(int column, int row) const {
        return argb[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
    }
};

}  // namespace kestrova
