#pragma once

#include "cb/CBAntenna.h"
#include "cb/CBAntennaPattern.h"

#include <optional>
#include <string_view>
#include <vector>

// The two beams shipped with their pattern files, computed with NEC-2 for
// 27.185 MHz at 10 m over average ground (data/patterns): custom base
// antennas listed after the catalogue. The entries are constants built once on
// first use (thread-safe) and never change afterwards.
namespace kestrova::CBShippedBeams {

struct Beam {
    CBAntenna antenna;
    CBAntennaPattern pattern;
};

// The 3-element Yagi ("yagi3") and the 2-element quad ("quad2"), in that order.
const std::vector<Beam>& all();

// The beam whose antenna id is `id`, or nothing.
const Beam* beam(std::string_view id);

}  // namespace kestrova::CBShippedBeams
