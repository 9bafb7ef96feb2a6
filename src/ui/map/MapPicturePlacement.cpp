#include "ui/map/MapPicturePlacement.h"

#include "ui/map/MapRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const MapPicturePlacement& placement) {
    return out << "MapPicturePlacement{" << placement.area << ", " << placement.widthPixels << " x "
               << placement.heightPixels << " px at zoom " << placement.zoomLevel << "}";
}

namespace MapPicturePlacements {
namespace {

// The latitude where a square Web Mercator map ends.
constexpr double mercatorLimitDegrees = 85.0511287798;

double clampedLatitude(double degrees) { return std::clamp(degrees, -mercatorLimitDegrees, mercatorLimitDegrees); }

// Distance from the map's northern edge, as a fraction of the map's height.
double mercatorY(double latitudeDegrees) {
    const double phi = clampedLatitude(latitudeDegrees) * std::numbers::pi / 180.0;
    return 0.5 - std::log(std::tan(std::numbers::pi / 4.0 + phi / 2.0)) / (2.0 * std::numbers::pi);
}

bool isUsable(const GeoArea& area) {
    return std::isfinite(area.southDegrees) && std::isfinite(area.northDegrees) && std::isfinite(area.westDegrees) &&
           std::isfinite(area.eastDegrees) && area.southDegrees < area.northDegrees &&
           area.westDegrees < area.eastDegrees;
}

bool contains(const GeoArea& outer, const GeoArea& inner) {
    return outer.southDegrees <= inner.southDegrees && outer.northDegrees >= inner.northDegrees &&
           outer.westDegrees <= inner.westDegrees && outer.eastDegrees >= inner.eastDegrees;
}

}  // namespace

GeoArea analysisArea(const CoverageResult& result) {
    const MapRegion region = MapRegions::framingResult(result);
    const double halfLatitude = region.latitudeSpanDegrees / 2.0;
    const double halfLongitude = std::min(region.longitudeSpanDegrees / 2.0, 180.0);
    return GeoArea{clampedLatitude(region.center.latitude - halfLatitude), region.center.longitude - halfLongitude,
                   clampedLatitude(region.center.latitude + halfLatitude), region.center.longitude + halfLongitude};
}

std::optional<MapPicturePlacement> place(const GeoArea& requested, int longerSidePixels) {
    if (!isUsable(requested) || longerSidePixels <= 0) return std::nullopt;
    GeoArea area = requested;
    area.southDegrees = clampedLatitude(area.southDegrees);
    area.northDegrees = clampedLatitude(area.northDegrees);
    if (!(area.southDegrees < area.northDegrees)) return std::nullopt;
    // Both spans as fractions of the whole map's side.
    const double across = (area.eastDegrees - area.westDegrees) / 360.0;
    const double down = mercatorY(area.southDegrees) - mercatorY(area.northDegrees);
    const double mapSidePixels = longerSidePixels / std::max(across, down);
    MapPicturePlacement placement;
    placement.area = area;
    placement.zoomLevel = std::log2(mapSidePixels / tileSidePixels);
    placement.itemWidth = across * mapSidePixels;
    placement.itemHeight = down * mapSidePixels;
    placement.widthPixels = std::clamp(static_cast<int>(std::lround(placement.itemWidth)), 1, longerSidePixels);
    placement.heightPixels = std::clamp(static_cast<int>(std::lround(placement.itemHeight)), 1, longerSidePixels);
    return placement;
}

std::optional<MapPicturePlacement> idleRequest(const GeoArea& visible, double viewWidthPixels,
                                               const std::optional<MapPicturePlacement>& shown) {
    if (!isUsable(visible) || !(viewWidthPixels >= 1.0)) return std::nullopt;
    const double latitudeSpan = visible.northDegrees - visible.southDegrees;
    const double longitudeSpan = visible.eastDegrees - visible.westDegrees;
    if (latitudeSpan > idleSpanLimitDegrees || longitudeSpan > idleSpanLimitDegrees) return std::nullopt;
    const double viewPixelsPerDegree = viewWidthPixels / longitudeSpan;
    if (shown && contains(shown->area, visible)) {
        const double shownPixelsPerDegree = shown->widthPixels / (shown->area.eastDegrees - shown->area.westDegrees);
        if (shownPixelsPerDegree >= 0.75 * viewPixelsPerDegree) return std::nullopt;
    }
    const GeoArea wider{visible.southDegrees - latitudeSpan / 4.0, visible.westDegrees - longitudeSpan / 4.0,
                        visible.northDegrees + latitudeSpan / 4.0, visible.eastDegrees + longitudeSpan / 4.0};
    return placeAcross(wider, 1.5 * viewPixelsPerDegree * (wider.eastDegrees - wider.westDegrees));
}

std::optional<MapPicturePlacement> placeAcross(const GeoArea& area, double widthPixels) {
    const auto unit = place(area, 1);  // the shape of the area, longer side 1
    if (!unit) return std::nullopt;
    const double longer = std::max(unit->itemWidth, unit->itemHeight) * widthPixels / unit->itemWidth;
    return place(area, std::clamp(static_cast<int>(std::ceil(longer)), 1, sideLimitPixels));
}

}  // namespace MapPicturePlacements
}  // namespace kestrova
