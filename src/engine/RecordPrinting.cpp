#include "engine/BearingSample.h"
#include "engine/CoverageBand.h"

#include <ostream>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const CoverageBand& band) {
    return out << "CoverageBand{" << band.id << " \"" << band.label << "\" strength "
               << band.strength << " min " << band.minimumScore << "}";
}

std::ostream& operator<<(std::ostream& out, const BearingSample& sample) {
    out << "BearingSample{" << sample.bearingDegrees << " deg:";
    for (const auto& [id, meters] : sample.bandBoundaries) out << " " << id << "=" << meters;
    return out << "}";
}

}  // namespace kestrova
