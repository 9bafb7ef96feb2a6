#pragma once

#include "session/CommandLine.h"
#include "CoverageCommand.h"
#include "cb/CBSetup.h"
#include "engine/SiteParameters.h"

#include <iosfwd>

namespace kestrova {

// kestrova-coverage --to: checks the contact from the station to
// `options.contactTarget` instead of a coverage run, prints the contact report on
// `out` and writes the --path-csv file. Returns the exit status: 0 done, 1 the
// terrain or the file failed, 2 the contact can't be checked (at the station,
// too far). Runs on the calling thread.
int runContactCommand(const CoverageCommandOptions& options, const CBSetup& setup, const SiteParameters& parameters,
                      std::ostream& out, std::ostream& err, const CoverageCommandEnvironment& environment);

}  // namespace kestrova
