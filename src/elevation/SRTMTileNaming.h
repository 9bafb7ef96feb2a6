#pragma once

#include "geodesy/GeoCoordinate.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kestrova::SRTMTileNaming {

// The south-west corner of a 1° × 1° cell, in whole degrees.
struct TileCorner {
    std::int64_t lat = 0;
    std::int64_t lon = 0;
    friend bool operator==(const TileCorner&, const TileCorner&) = default;
};

std::ostream& operator<<(std::ostream& out, const TileCorner& corner);

// The cell holding `at` (latitude and longitude floored). Precondition: both are
// finite and within ±1e9 degrees.
TileCorner cellOf(const GeoCoordinate& at);

// Whether SRTM can have data for the cell: it was flown from 60° N to 56° S, so
// only the cells S56 to N59 hold any.
bool isWithinSRTMReach(const TileCorner& corner);

// The seven-character name of a cell, e.g. "N36W119", "S01W001", "N00E000".
std::string tileKey(const TileCorner& corner);
std::string tileKey(const GeoCoordinate& at);

// Inverse of tileKey; an empty or unreadable digit group reads as 0.
TileCorner swCorner(std::string_view tileKey);

// `baseURL` followed by the latitude folder and the file name, e.g.
// base + "N36/N36W119.hgt.gz". The base URL is expected to end in "/".
std::string remoteURL(std::string_view baseURL, std::string_view tileKey);

// Pure functions: safe from any thread.

}  // namespace kestrova::SRTMTileNaming

template <>
struct std::hash<kestrova::SRTMTileNaming::TileCorner> {
    std::size_t operator()(const kestrova::SRTMTileNaming::TileCorner& c) const noexcept {
        return std::hash<std::int64_t>{}(c.lat * 1'000'003 + c.lon);
    }
};
