#include "elevation/SRTMTileNaming.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace kestrova::SRTMTileNaming {

std::ostream& operator<<(std::ostream& out, const TileCorner& corner) {
    return out << "TileCorner{" << corner.lat << "," << corner.lon << "}";
}

TileCorner cellOf(const GeoCoordinate& at) {
    return {static_cast<std::int64_t>(std::floor(at.latitude)), static_cast<std::int64_t>(std::floor(at.longitude))};
}

bool isWithinSRTMReach(const TileCorner& corner) { return corner.lat >= -56 && corner.lat <= 59; }

namespace {

std::string format(const char* pattern, std::int64_t lat, std::int64_t lon) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, pattern, lat < 0 ? "S" : "N",
                                     static_cast<long long>(std::llabs(lat)), lon < 0 ? "W" : "E",
                                     static_cast<long long>(std::llabs(lon)));
    return std::string(text, static_cast<std::size_t>(length));
}

std::int64_t digitsOrZero(std::string_view digits) {
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || ptr != end) return 0;
    return value;
}

}  // namespace

std::string tileKey(const TileCorner& corner) { return format("%s%02lld%s%03lld", corner.lat, corner.lon); }

std::string tileKey(const GeoCoordinate& at) { return tileKey(cellOf(at)); }

TileCorner swCorner(std::string_view key) {
    const std::int64_t latSign = !key.empty() && key[0] == 'S' ? -1 : 1;
    const std::int64_t lonSign = key.size() > 3 && key[3] == 'W' ? -1 : 1;
    const std::string_view latDigits = key.size() > 1 ? key.substr(1, 2) : std::string_view{};
    const std::string_view lonDigits = key.size() > 4 ? key.substr(4) : std::string_view{};
    return {digitsOrZero(latDigits) * latSign, digitsOrZero(lonDigits) * lonSign};
}

std::string remoteURL(std::string_view baseURL, std::string_view key) {
    const TileCorner corner = swCorner(key);
    char folder[32];
    std::snprintf(folder, sizeof folder, "%s%02lld", corner.lat < 0 ? "S" : "N",
                  static_cast<long long>(std::llabs(corner.lat)));
    return std::string(baseURL) + folder + "/" + format("%s%02lld%s%03lld.hgt.gz", corner.lat, corner.lon);
}

}  // namespace kestrova::SRTMTileNaming
