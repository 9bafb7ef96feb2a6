#include "geodesy/GeoArea.h"

#include <ostream>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const GeoArea& area) {
    return out << "GeoArea{S " << area.southDegrees << ", W " << area.westDegrees << ", N " << area.northDegrees
               << ", E " << area.eastDegrees << "}";
}

}  // namespace kestrova
