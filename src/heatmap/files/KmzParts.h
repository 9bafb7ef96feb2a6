#pragma once

#include "heatmap/HeatMapGrid.h"

#include <cstdint>
#include <string>
#include <vector>

// The pieces both KMZ files (a station's heat map, a network's best-server map)
// are made of: a coloured picture of the grid, its box on the ground, the legend's
// overlay and the archive. Pure functions over GDAL's in-memory files: safe from
// any thread once GDAL's drivers are registered.
namespace kestrova::KmzParts {

// A point's longitude within ±180°. (A ground overlay's box may run past 180°
// when it straddles that meridian, as KML allows, so its edges stay as they are.)
double wrapped(double longitude);

// Degrees as KML takes them: seven decimals, "." whatever the locale.
std::string degrees(double value);

// A PNG of `columns` × `rows` pixels from four planes, red to alpha, each of
// columns × rows bytes. Throws std::runtime_error naming `picture` ("the heat map
// picture") when GDAL can't draw or write it.
std::vector<std::uint8_t> rgbaPng(int columns, int rows, const std::vector<std::uint8_t>& planes,
                                  const std::string& picture);

// The grid's box on the ground, edges half a post beyond the outer posts: the
// <LatLonBox> element and a line break.
std::string latLonBox(const HeatMapGrid& grid);

// The ScreenOverlay that shows legend.png in the bottom left corner.
std::string legendOverlay();

// The archive: doc.kml first (Google Earth opens the first KML), the overlay
// picture under `overlayName`, and legend.png when there is one.
std::vector<std::uint8_t> archive(const std::string& document, const char* overlayName,
                                  const std::vector<std::uint8_t>& overlay, const std::vector<std::uint8_t>& legendPng);

}  // namespace kestrova::KmzParts
