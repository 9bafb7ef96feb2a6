#include "ContactPathCSV.h"

#include "base/JsonNumber.h"

#include <cmath>

namespace kestrova {

namespace {

std::string cell(double value) {
    return std::isfinite(value) ? JsonNumber::shortest(value) : std::string();
}

}  // namespace

std::string contactPathCSV(const ContactReport& report) {
    std::string out = "distance_m,ground_m,line_of_sight_m,fresnel_radius_m,clearance_ratio\n";
    for (const ContactProfilePoint& point : report.profile) {
        out += cell(point.distanceMeters) + "," + cell(point.groundMeters) + "," + cell(point.lineOfSightMeters) + ","
               + cell(point.fresnelRadiusMeters) + "," + cell(point.clearanceRatio) + "\n";
    }
    return out;
}

}  // namespace kestrova
