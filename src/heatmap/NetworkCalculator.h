#pragma once

#include "cb/CBSetup.h"
#include "elevation/TerrainAccount.h"
#include "engine/ElevationProviding.h"
#include "engine/SignalDirection.h"
#include "engine/SiteParameters.h"
#include "heatmap/BestServer.h"
#include "heatmap/HeatMapCalculator.h"
#include "heatmap/HeatMapInputs.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace kestrova {

// One station of a network, as its own heat map would take it; `number` is its
// row in the network (1 for the first). Plain value.
struct NetworkStation {
    int number = 0;
    CBSetup setup;
    SiteParameters site;
    HeatMapInputs inputs;
};

// A station left out of the map, and why (the heat map's or the terrain's sentence). Plain value.
struct NetworkFailure {
    int number = 0;
    std::string reason;

    friend bool operator==(const NetworkFailure&, const NetworkFailure&) = default;
};

// What a network run made: the best-server map of the stations that were
// mapped (none when none was), the failures in the stations' order, what the
// run read of the terrain, and the grid notices of stations whose grid skipped
// posts. Plain value.
struct NetworkResult {
    std::optional<BestServerMap> map;
    std::vector<NetworkFailure> failures;
    TerrainAccount terrain;
    std::vector<std::string> gridNotices;
};

// The network's best-server map: every station's heat map in `direction` on one
// lattice of posts (the coarsest any station's own grid needs, so that each
// still fits its side limit), taken into one map over the grid that covers all
// their discs, one station after the other so that only one station's heat map
// is held at a time. A station whose heat map fails (HeatMapError, the terrain's
// errors) is recorded and the rest go on.
//
// Threads: each heat map fans out on `calculator`'s bounded pool as
// HeatMapCalculator::compute does; `progress` as its Progress, over the whole
// network; `terrain` is called from the pool's threads. Throws CoverageCancelled
// once `stop` is requested, and what `progress` throws.
NetworkResult computeNetwork(const HeatMapCalculator& calculator, std::vector<NetworkStation> stations,
                             SignalDirection direction, ElevationProviding& terrain,
                             const HeatMapCalculator::Progress& progress = {}, std::stop_token stop = {});

}  // namespace kestrova
