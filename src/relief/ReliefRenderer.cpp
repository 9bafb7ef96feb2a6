#include "relief/ReliefRenderer.h"

namespace kestrova {

ReliefImage renderRelief(ElevationProviding&, const ReliefArea&, int widthPixels, int heightPixels,
                         const ReliefStyle&, std::stop_token) {
    ReliefImage image;
    image.width = widthPixels;
    image.height = heightPixels;
    image.argb.assign(static_cast<std::size_t>(widthPixels) * static_cast<std::size_t>(heightPixels), 0u);
    return image;
}

}  // namespace kestrova
