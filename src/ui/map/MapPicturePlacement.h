#pragma once

#include "engine/CoverageResult.h"
#include "geodesy/GeoArea.h"

#include <iosfwd>
#include <optional>

namespace kestrova {

// Where a map picture (the relief, the heat map) lies on a Web Mercator map: its area, its size in pixels,
// and the map zoom level at which one image pixel covers one map pixel (a map
// item shown at that zoom level stays on its ground as the map pans and zooms).
// `itemWidth` × `itemHeight` is the exact extent at that zoom level, of which the
// pixel size is the rounding. A plain value: safe to copy between threads.
struct MapPicturePlacement {
    GeoArea area;
    int widthPixels = 0;
    int heightPixels = 0;
    double zoomLevel = 0.0;
    double itemWidth = 0.0;
    double itemHeight = 0.0;

    friend bool operator==(const MapPicturePlacement&, const MapPicturePlacement&) = default;
};

std::ostream& operator<<(std::ostream& out, const MapPicturePlacement& placement);

// Which ground a picture layer covers, and at what size. Pure functions: thread-safe.
namespace MapPicturePlacements {

// The side of a map tile at zoom level 0, in pixels: the map is that many pixels
// wide at zoom 0 and twice as wide at each level up.
inline constexpr double tileSidePixels = 256.0;
// The relief drawn after a run: its longer side in pixels.
inline constexpr int analysisSidePixels = 1024;
// The largest area rendered while the map is idle, per side in degrees: wider
// views would read more cells than a relief is worth.
inline constexpr double idleSpanLimitDegrees = 2.0;
// The largest relief side in pixels.
inline constexpr int sideLimitPixels = 2048;

// The ground a result's map framing shows (the analysis disc and a margin),
// within the latitudes a Web Mercator map can show.
GeoArea analysisArea(const CoverageResult& result);

// The placement of `area` with its longer side (in map pixels) `longerSidePixels`
// long; none for an empty, inverted or non-finite area or a non-positive size.
std::optional<MapPicturePlacement> place(const GeoArea& area, int longerSidePixels);

// The placement of `area` `widthPixels` wide (east-west), its longer side kept
// within the side limit; none where place() gives none.
std::optional<MapPicturePlacement> placeAcross(const GeoArea& area, double widthPixels);

// What to render once the map is idle showing `visible` across `viewWidthPixels`:
// nothing when the view is wider than the idle limit, or when `shown` already
// covers it with at least three quarters of the view's resolution; otherwise the
// visible ground with half its span added around it, at one and a half times the
// view's resolution (within the side limit).
std::optional<MapPicturePlacement> idleRequest(const GeoArea& visible, double viewWidthPixels,
                                               const std::optional<MapPicturePlacement>& shown);

}  // namespace MapPicturePlacements
}  // namespace kestrova
