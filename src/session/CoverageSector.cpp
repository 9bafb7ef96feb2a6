#include "session/CoverageSector.h"

#include <ostream>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const CoverageSector& sector) {
    out << "CoverageSector{" << sector.id << " band " << sector.bandId << " strength " << sector.strength
        << " rgba(" << sector.colorRGBA.r << ", " << sector.colorRGBA.g << ", " << sector.colorRGBA.b << ", "
        << sector.colorRGBA.a << "):";
    for (const auto& vertex : sector.coordinates) out << " " << vertex;
    return out << "}";
}

}  // namespace kestrova
