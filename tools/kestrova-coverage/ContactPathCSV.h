#pragma once

#include "cb/ContactCheck.h"

#include <string>

namespace kestrova {

// The path profile of a contact check, one row per sample from the station:
// distance_m, ground_m (with the earth bulge), line_of_sight_m,
// fresnel_radius_m and clearance_ratio, each the shortest text that reads back
// to the same double; a value that is not a number (the clearance at the two
// ends) leaves its cell empty. Pure: thread-safe.
std::string contactPathCSV(const ContactReport& report);

}  // namespace kestrova
