#pragma once

#include "BatchCommandLine.h"
#include "CoverageCommand.h"

#include <iosfwd>

namespace kestrova {

// The exit status of a batch that could not be run or recorded (and of a batch
// command line that can't be used).
inline constexpr int unusableBatchStatus = 255;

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
// Returns the exit status, as GNU parallel counts its jobs: 0 every station done,
// 1 to 100 that many stations failed, 101 more than 100 failed, 130 stopped early,
// unusableStatus when the stations file or the output folder can't be used
// (nothing run) or atlas.csv can't be written.
// The stations fan out (runFanOut) on a pool of its own, joined before it returns:
// on `jobs` threads (0: environment.workerCount), the calling thread among them
// unless it draws the progress bar as stations end.
int runBatchCommand(const BatchCommandOptions& batch, std::ostream& out, std::ostream& err,
                    const CoverageCommandEnvironment& environment);

}  // namespace kestrova
