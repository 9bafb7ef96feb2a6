#pragma once

#include <nlohmann/json_fwd.hpp>

#include <iosfwd>

namespace kestrova {

// A position in decimal degrees, latitude then longitude. No range check or
// normalisation happens here. Plain value: safe to copy between threads.
struct GeoCoordinate {
    double latitude = 0.0;
    double longitude = 0.0;

    // IEEE comparison of both fields: +0 equals -0, NaN equals nothing.
    friend bool operator==(const GeoCoordinate&, const GeoCoordinate&) = default;
};

// Latitude within -90...90 and longitude within -180...180 degrees; NaN is neither.
bool isWithinRange(const GeoCoordinate& coordinate);

std::ostream& operator<<(std::ostream& out, const GeoCoordinate& coordinate);

// JSON form {"latitude": .., "longitude": ..}; other keys are ignored on reading,
// and a missing or non-numeric member throws nlohmann::json::exception.
void to_json(nlohmann::json& json, const GeoCoordinate& coordinate);
void from_json(const nlohmann::json& json, GeoCoordinate& coordinate);

}  // namespace kestrova
