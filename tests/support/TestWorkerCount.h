#pragma once

namespace kestrova::testing {

// The threads the suite's calculations spread over: KESTROVA_WORKERS when it is a
// positive integer (so that the whole suite can be run with 1, 2 or 16), else the
// processor's. Read here, at the tests' edge, and passed to what is tested.
int workerCount();

}  // namespace kestrova::testing
