#pragma once

#include "session/CommandLine.h"
#include "CoverageCommand.h"
#include "cb/CBSetup.h"
#include "engine/SiteParameters.h"

#include <iosfwd>

namespace kestrova {

// kestrova-coverage --relay-between: where a relay of `options.relaySetup` joins
// the station (A) with the other station (B, as Relay::otherStation makes it) at
// `options.relayOther`, within the station's analysis radius of both
// (computeRelay). Prints the best spot
// ("Best relay spot: LAT, LON, weakest S6 (-90.2 dBm): A → relay …") or the
// sentence that no spot joins them, and writes --raster and --raster-kmz of the
// relay map. Returns the exit status: 0 done (a spot found or not), 1 the
// terrain or a file failed, 2 the two can't be searched between, 130 stopped.
// Fans out on a bounded pool of environment.workerCount threads.
int runRelayCommand(const CoverageCommandOptions& options, const CBSetup& setup, const SiteParameters& parameters,
                    std::ostream& out, std::ostream& err, const CoverageCommandEnvironment& environment);

}  // namespace kestrova
