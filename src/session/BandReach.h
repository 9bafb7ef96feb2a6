#pragma once

#include "engine/BearingSample.h"

#include <string>

// How far each bearing of a result reaches in a band, as the map's wedges and the
// areas both read it. Pure functions: thread-safe.
namespace kestrova::BandReach {

// A band missing from a sample, or a boundary that is not a number, was never met: 0.
double boundaryMeters(const BearingSample& sample, const std::string& bandId);

// The step between two bearings the short way round: 355 -> 0 is +5, not -355.
double shortStepDegrees(double from, double to);

}  // namespace kestrova::BandReach
