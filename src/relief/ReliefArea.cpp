#include "relief/ReliefArea.h"

#include <ostream>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const ReliefArea& area) {
    return out << "ReliefArea{S " << area.southDegrees << ", W " << area.westDegrees << ", N " << area.northDegrees
               << ", E " << area.eastDegrees << "}";
}

}  // namespace kestrova
