#include "geodesy/GeoCoordinate.h"

#include "base/JsonNumber.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>

namespace kestrova {

bool isWithinRange(const GeoCoordinate& coordinate) {
    return std::fabs(coordinate.latitude) <= 90.0 && std::fabs(coordinate.longitude) <= 180.0;
}

std::ostream& operator<<(std::ostream& out, const GeoCoordinate& coordinate) {
    // Enough digits to tell apart coordinates that differ in the sixth decimal.
    const auto previous = out.precision(12);
    out << "(" << coordinate.latitude << ", " << coordinate.longitude << ")";
    out.precision(previous);
    return out;
}

void to_json(nlohmann::json& json, const GeoCoordinate& coordinate) {
    json = nlohmann::json{{"latitude", coordinate.latitude}, {"longitude", coordinate.longitude}};
}

void from_json(const nlohmann::json& json, GeoCoordinate& coordinate) {
    coordinate = GeoCoordinate{JsonNumber::required(json, "latitude"), JsonNumber::required(json, "longitude")};
}

}  // namespace kestrova
