#pragma once

#include "engine/SiteParameters.h"

namespace kestrova {

// The other station talking back: by reciprocity the path loss is the one the
// station's own signal meets, and only the ends change roles. The returned
// parameters transmit with `otherPowerWatts` and the receiving end's gain (the
// polarization loss included), and receive with the station's own antenna gain
// toward the bearing; location, heights, frequency and range stay. `atBearing`
// is the station's own, its pattern's offset already in the antenna gain
// (CoverageCalculator::bearingParameters). Pure function: thread-safe.
inline SiteParameters talkBackParameters(const SiteParameters& atBearing, double otherPowerWatts) {
    SiteParameters back = atBearing;
    back.transmitPowerWatts = otherPowerWatts;
    back.antennaGainDbi = atBearing.receiverAntennaGainDbi;
    back.receiverAntennaGainDbi = atBearing.antennaGainDbi;
    return back;
}

}  // namespace kestrova
