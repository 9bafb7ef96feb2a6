#include "ui/map/MapCameraReactions.h"

namespace kestrova {

MapCameraReactions::MapCameraReactions(const std::optional<CoverageResult>& result,
                                       const std::optional<GeoCoordinate>& site)
    : hasResult_(result.has_value()), site_(site) {}

std::optional<MapRegion> MapCameraReactions::resultChanged(const std::optional<CoverageResult>& result) {
    const bool appeared = !hasResult_ && result.has_value();
    hasResult_ = result.has_value();
    if (!appeared) return std::nullopt;
    return MapRegions::framingResult(*result);
}

std::optional<MapRegion> MapCameraReactions::siteChanged(const std::optional<GeoCoordinate>& site) {
    // Compared as optionals: NaN never equals itself, so a NaN site counts as changed.
    const bool changed = site.has_value() != site_.has_value() || (site && !(*site == *site_));
    site_ = site;
    if (!changed || !site || hasResult_) return std::nullopt;
    return MapRegions::aroundSite(*site);
}

}  // namespace kestrova
