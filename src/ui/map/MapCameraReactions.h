#pragma once

#include "engine/CoverageResult.h"
#include "geodesy/GeoCoordinate.h"
#include "ui/map/MapRegion.h"

#include <optional>

namespace kestrova {

// When the coverage map moves its camera. Starts from the map's first inputs,
// which move nothing; each later input reports the region to show, if any:
//  - a result appearing (absent -> present) frames that result;
//  - a site change while no result is shown centres a 0.3 degree region on the new
//    site; a change to no site, or any site change under a result, moves nothing.
// A plain value owned by one view: not for sharing between threads.
class MapCameraReactions {
public:
    MapCameraReactions(const std::optional<CoverageResult>& result, const std::optional<GeoCoordinate>& site);

    std::optional<MapRegion> resultChanged(const std::optional<CoverageResult>& result);
    std::optional<MapRegion> siteChanged(const std::optional<GeoCoordinate>& site);

private:
    bool hasResult_;
    std::optional<GeoCoordinate> site_;
};

}  // namespace kestrova
