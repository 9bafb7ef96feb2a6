#pragma once

#include "engine/CoverageResult.h"

#include <string_view>

// The ground a coverage result covers. Pure functions: thread-safe.
namespace kestrova::CoverageArea {

// The area inside a band's boundary, km², on the sphere of
// GeoMath::earthRadiusMeters. Between each two neighbouring bearings (the last
// step wrapping round to the first, the short way) the boundary runs from the
// one's reach to the other's, the distance changing linearly with the bearing,
// as the map's wedges draw it. A band missing from a sample, or a boundary that
// is not a number, reaches 0 there; fewer than two samples cover nothing.
double bandSquareKm(const CoverageResult& result, std::string_view bandId);

// The area of the wedge between two bearings `stepRadians` apart whose boundary
// runs linearly from `fromMeters` to `toMeters`, km².
double wedgeSquareKm(double stepRadians, double fromMeters, double toMeters);

}  // namespace kestrova::CoverageArea
