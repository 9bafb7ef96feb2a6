#pragma once

#include <cstdint>

namespace kestrova {

// The colour of ground at a height, as 0xRRGGBB: pale blue at or below sea level,
// then green lowlands through yellow and brown to pale grey above 4000 m, blended
// between fixed stops. A pure function: safe from any thread.
std::uint32_t hypsometricTint(double heightMeters);

}  // namespace kestrova
