#pragma once

#include <cstdint>
#include <vector>

namespace kestrova {

// A rendered relief: `width` × `height` pixels, row 0 on the northern edge, each
// pixel 0xAARRGGBB, not premultiplied (the layout of QImage::Format_ARGB32).
// Pixels where no terrain is held are fully transparent (0). A plain value.
struct ReliefImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t pixel(int column, int row) const {
        return argb[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
    }
};

}  // namespace kestrova
