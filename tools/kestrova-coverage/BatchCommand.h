#pragma once

#include "BatchCommandLine.h"
#include "CoverageCommand.h"

#include <iosfwd>

namespace kestrova {

// kestrova-coverage --batch: every station of the stations file run as a single
// run of the same options would run it, the shared options first and the row's
// after, writing the same files (named by patterns in the output folder) and the
// summary as a file. The stations share one terrain source (one request per cell
// for the whole batch) and run `jobs` at a time, each on one thread; one
// progress bar counts stations. A station that fails is recorded and the others
// go on. When all have ended (or `environment.stop` has ended them early: the
// running ones stop, the rest are not started), the files are flushed to disk
// and atlas.csv is written, last. Then `err` gets one line per failed station in
// row order and a line on made-up terrain, and `out` the tally.
// Returns the exit status: 0 every station done, 1 some failed, 2 the stations
// file or the output folder can't be used (nothing run), 130 stopped early.
// Runs on the calling thread and `jobs` - 1 helpers, joined before it returns.
int runBatchCommand(const BatchCommandOptions& batch, std::ostream& out, std::ostream& err,
                    const CoverageCommandEnvironment& environment);

}  // namespace kestrova
