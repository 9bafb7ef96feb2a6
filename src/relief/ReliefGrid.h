#pragma once

#include "geodesy/GeoArea.h"
#include "relief/ReliefStyle.h"

#include <vector>

namespace kestrova::ReliefGrid {

// The latitude of each row's centre, north first, for `rows` rows between the
// area's edges spaced as `spacing` says.
std::vector<double> rowLatitudes(const GeoArea& area, int rows, ReliefRowSpacing spacing);

// The longitude of each column's centre, west first, evenly spaced.
std::vector<double> columnLongitudes(const GeoArea& area, int columns);

// True when the area is finite, south < north within ±90° and west < east.
bool isDrawable(const GeoArea& area);

// The Web Mercator northing of a latitude, in units of the earth's radius
// (latitudes beyond ±85.0511° are taken at that limit).
double webMercatorY(double latitudeDegrees);

// Ground metres per degree of latitude (and of longitude at the equator).
double metersPerDegree();

// Pure functions: safe from any thread.

}  // namespace kestrova::ReliefGrid
