#pragma once

#include "BatchCommandLine.h"
#include "CoverageCommand.h"
#include "heatmap/BestServer.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// A row of the network's table. Plain value.
struct NetworkTableRow {
    int number = 0;
    std::string name;
    std::optional<GeoCoordinate> location;  // none when the row gave none that can be used
    std::string error;                       // why the station was left out; empty: mapped
};

// The network's table, network.csv: a row per station of the stations file, in
// its order (number, name, location, the served area per CB band strongest
// first in km², empty cells and the error for one left out), then a row numbered
// 0 with the area inside the stations' discs that no station reaches. Texts as
// CsvText::textField writes them. Pure: thread-safe.
std::string networkTable(const std::vector<NetworkTableRow>& rows, const ServedAreas& areas);

// kestrova-coverage --network: every station of the stations file read as a
// batch reads it (the shared options first, the row's after), its heat map in
// --direction on one lattice of posts, and the best-server map over all of
// them (computeNetwork) written to the output folder as network.tif (the level,
// the station's number; the stations' names in its metadata), network.kmz and
// network.csv. The stations share one terrain source (one request per cell)
// and one bounded pool of environment.workerCount threads; one progress bar
// covers the network. A station that fails is named on `err` ("Line N "NAME":
// reason") and the rest are mapped; `out` gets the tally. Returns the exit
// status as runBatchCommand counts it (a stop: 130, nothing written).
int runNetworkCommand(const BatchCommandOptions& batch, std::ostream& out, std::ostream& err,
                      const CoverageCommandEnvironment& environment);

}  // namespace kestrova
