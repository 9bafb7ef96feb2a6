#pragma once

#include "cb/CBSetup.h"
#include "elevation/TerrainAccount.h"
#include "engine/ElevationProviding.h"
#include "engine/SiteParameters.h"
#include "heatmap/HeatMapCalculator.h"
#include "heatmap/HeatMapGrid.h"
#include "heatmap/HeatMapInputs.h"
#include "heatmap/HeatMapRaster.h"

#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

// One of the two stations a relay would join, with the relay as the other end
// of its heat map: the site's receiver height and gain are the relay's mast and
// antenna, the setup's receiverPowerWatts the relay's power. Plain value.
struct RelayEnd {
    CBSetup setup;
    SiteParameters site;
    HeatMapInputs inputs;
};

// The four directions at one post of the relay map, dBm (NaN: no signal). Plain value.
struct RelaySpot {
    GeoCoordinate location;
    int row = 0;
    int column = 0;
    float aToRelayDbm = 0.0f;
    float relayToADbm = 0.0f;
    float bToRelayDbm = 0.0f;
    float relayToBDbm = 0.0f;

    // The weakest of the four.
    float weakestDbm() const;
};

// Where a relay could stand: over the posts both stations' heat maps hold, the
// weakest of the four directions (A → relay, relay → A, B → relay, relay → B)
// where it meets the marginal band, NaN elsewhere; the best spot (the strongest
// weakest level, the northernmost then westernmost post of a tie), none when no
// post joins the two. Plain value: safe to share between threads.
struct RelayMap {
    HeatMapGrid grid;
    std::vector<float> weakestDbm;
    std::optional<RelaySpot> best;
};

// What a relay search made, what it read of the terrain and the grid notices of
// either station's heat map. Plain value.
struct RelayResult {
    RelayMap map;
    TerrainAccount terrain;
    std::vector<std::string> gridNotices;
};

namespace Relay {

// A station with a `relay` as the other end of its heat map: `own` gives its
// location, range, mast, gain and power (as CBSetup::siteParameters makes them,
// or those of the station a contact is checked with); the receiving end becomes
// the relay's own mast height above the post's ground and its gain less the
// polarizations' mismatch, the power talking back the relay's; the model and
// ground are `station`'s. Pure: thread-safe.
RelayEnd end(const CBSetup& station, SiteParameters own, const CBSetup& relay, double postSpacingArcSeconds);

// The station a contact is checked with as `setup`'s receiver assumptions
// describe it, at `location`: the receiving height, gain, polarization and
// power of `parameters` and `setup`, without the station's own pattern file.
// Pure: thread-safe.
std::pair<CBSetup, SiteParameters> otherStation(const CBSetup& setup, const SiteParameters& parameters,
                                                const GeoCoordinate& location);

// The relay map of two heat maps on one lattice of posts, each computed with
// the relay as its other end (RelayEnd): per post the weakest of their heard
// and hears layers. Throws HeatMapError when the heat maps lie on different
// posts or share none. Pure: thread-safe.
RelayMap combine(const HeatMapResult& a, const HeatMapResult& b);

// The relay map as a heat map for its files: the levels over its grid, the
// best spot (else the grid's centre) as its station, a radius that covers every
// pixel. Pure: thread-safe.
HeatMapRaster raster(const RelayMap& map);

// The best spot in words: "A → relay S6 (-90.2 dBm), relay → A S7 (-84.0 dBm),
// B → relay …, relay → B …". Pure: thread-safe.
std::string spotLine(const RelaySpot& spot);

}  // namespace Relay

// The relay map between `a` and `b`: by reciprocity each station's one heat map
// (with the relay as its other end) gives both of its directions, so a post's
// four directions take two path-loss computations. Both heat maps on the
// coarser of their two lattices; A's first, then B's.
//
// Threads: each heat map fans out on `calculator`'s bounded pool as
// HeatMapCalculator::compute does; `progress` over the whole search; `terrain`
// is called from the pool's threads. Throws HeatMapError and the terrain's
// errors, CoverageCancelled once `stop` is requested, and what `progress` throws.
RelayResult computeRelay(const HeatMapCalculator& calculator, RelayEnd a, RelayEnd b, ElevationProviding& terrain,
                         const HeatMapCalculator::Progress& progress = {}, std::stop_token stop = {});

}  // namespace kestrova
