#include "heatmap/RelayCalculator.h"

#include "cb/CBBands.h"
#include "cb/CBPower.h"
#include "cb/ContactReportText.h"
#include "base/TextFormat.h"
#include "elevation/TerrainRecorder.h"
#include "geodesy/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrova {

float RelaySpot::weakestDbm() const {
    // A NaN (no signal) in any direction leaves no link.
    const float levels[] = {aToRelayDbm, relayToADbm, bToRelayDbm, relayToBDbm};
    float weakest = std::numeric_limits<float>::infinity();
    for (const float level : levels) {
        if (std::isnan(level)) return level;
        weakest = std::min(weakest, level);
    }
    return weakest;
}

namespace Relay {

RelayEnd end(const CBSetup& station, SiteParameters own, const CBSetup& relay, double postSpacingArcSeconds) {
    CBSetup setup = station;
    // The relay's power talks back; the mismatch of the two antennas' polarizations is charged once.
    setup.receiverPowerWatts = relay.powerWatts();
    setup.receiverPolarization = relay.antenna.polarization;
    own.receiverHeightAboveGroundMeters = relay.effectiveHeightMeters();
    own.receiverAntennaGainDbi = relay.gainDbi() - setup.polarizationLossDb();
    HeatMapInputs inputs = heatMapInputs(setup, own, postSpacingArcSeconds);
    return RelayEnd{std::move(setup), own, inputs};
}

std::pair<CBSetup, SiteParameters> otherStation(const CBSetup& setup, const SiteParameters& parameters,
                                                const GeoCoordinate& location) {
    CBSetup other = setup;
    other.pattern.reset();
    other.antenna.polarization = setup.receiverPolarization;
    other.setPowerWatts(CBPower::clampedToAppLimit(setup.receiverPowerWatts));
    SiteParameters site = parameters;
    site.location = location;
    site.antennaHeightAboveGroundMeters = parameters.receiverHeightAboveGroundMeters;
    // The station's receiving gain carries the polarizations' mismatch; the other's own antenna does not.
    site.antennaGainDbi = parameters.receiverAntennaGainDbi + setup.polarizationLossDb();
    site.transmitPowerWatts = other.powerWatts();
    return {other, site};
}

RelayMap combine(const HeatMapResult& a, const HeatMapResult& b) {
    const HeatMapGrid& ga = a.raster.grid;
    const HeatMapGrid& gb = b.raster.grid;
    if (ga.spacingDegrees != gb.spacingDegrees || ga.coarsening != gb.coarsening) {
        throw HeatMapError("The two stations' heat maps lie on different posts.");
    }
    const std::int64_t north = std::min(ga.northIndex, gb.northIndex);
    const std::int64_t south = std::max(ga.northIndex - (ga.rows - 1), gb.northIndex - (gb.rows - 1));
    const std::int64_t west = std::max(ga.westIndex, gb.westIndex);
    const std::int64_t east = std::min(ga.westIndex + (ga.columns - 1), gb.westIndex + (gb.columns - 1));
    if (north < south || east < west) {
        throw HeatMapError("The two stations lie too far apart for any relay within both of their ranges.");
    }
    RelayMap map;
    map.grid = HeatMapGrid{north, west, ga.spacingDegrees, static_cast<int>(north - south + 1),
                           static_cast<int>(east - west + 1), ga.coarsening};
    map.weakestDbm.assign(map.grid.pixelCount(), std::numeric_limits<float>::quiet_NaN());
    const double marginal = CBBands::marginal().minimumScore;
    float bestLevel = -std::numeric_limits<float>::infinity();
    for (int row = 0; row < map.grid.rows; ++row) {
        const int rowA = static_cast<int>(ga.northIndex - north) + row;
        const int rowB = static_cast<int>(gb.northIndex - north) + row;
        for (int column = 0; column < map.grid.columns; ++column) {
            const int columnA = static_cast<int>(west - ga.westIndex) + column;
            const int columnB = static_cast<int>(west - gb.westIndex) + column;
            const RelaySpot spot{map.grid.centre(row, column), row, column,
                                 a.raster.level(rowA, columnA), a.hears.level(rowA, columnA),
                                 b.raster.level(rowB, columnB), b.hears.level(rowB, columnB)};
            const float weakest = spot.weakestDbm();
            if (!(weakest >= marginal)) continue;
            map.weakestDbm[static_cast<std::size_t>(row) * static_cast<std::size_t>(map.grid.columns)
                           + static_cast<std::size_t>(column)] = weakest;
            if (weakest > bestLevel) {
                bestLevel = weakest;
                map.best = spot;
            }
        }
    }
    return map;
}

HeatMapRaster raster(const RelayMap& map) {
    const HeatMapGrid& grid = map.grid;
    const GeoCoordinate centre =
        map.best ? map.best->location : grid.centre(grid.rows / 2, grid.columns / 2);
    double radius = 0.0;
    for (const GeoCoordinate& corner : {grid.centre(0, 0), grid.centre(0, grid.columns - 1),
                                        grid.centre(grid.rows - 1, 0), grid.centre(grid.rows - 1, grid.columns - 1)}) {
        radius = std::max(radius, GeoMath::distanceMeters(centre, corner));
    }
    // A pixel's width beyond the farthest corner, so that the disc test holds every pixel.
    return HeatMapRaster{grid, centre, radius + 2.0 * grid.spacingMeters(), map.weakestDbm};
}

std::string spotLine(const RelaySpot& spot) {
    const auto reading = [](float level) {
        if (std::isnan(level)) return std::string("no signal");
        return sMeterReading(level) + " (" + TextFormat::fixed(level, 1) + " dBm)";
    };
    return "A → relay " + reading(spot.aToRelayDbm) + ", relay → A " + reading(spot.relayToADbm) + ", B → relay "
           + reading(spot.bToRelayDbm) + ", relay → B " + reading(spot.relayToBDbm);
}

}  // namespace Relay

RelayResult computeRelay(const HeatMapCalculator& calculator, RelayEnd a, RelayEnd b, ElevationProviding& terrain,
                         const HeatMapCalculator::Progress& progress, std::stop_token stop) {
    // One lattice for both: the coarser spacing either station's grid needs.
    const auto spacing = [](const RelayEnd& end) {
        return HeatMapGrids::covering(end.site.location, end.site.maxAnalysisRangeKm * 1000.0,
                                      end.inputs.postSpacingArcSeconds, end.inputs.maximumGridSide)
            .spacingDegrees;
    };
    const double arcSeconds = std::max(spacing(a), spacing(b)) * 3600.0;
    a.inputs.postSpacingArcSeconds = arcSeconds;
    b.inputs.postSpacingArcSeconds = arcSeconds;

    // The run keeps its own account; the source is only borrowed.
    TerrainRecorder recorder(std::shared_ptr<ElevationProviding>(std::shared_ptr<void>{}, &terrain));
    double reported = 0.0;
    const auto half = [&](double from) -> HeatMapCalculator::Progress {
        if (!progress) return {};
        return [&progress, &reported, from](double fraction) {
            const double whole = std::min(from + fraction / 2.0, 1.0 - 1e-9);
            if (!(whole > reported)) return;
            reported = whole;
            progress(whole);
        };
    };
    const HeatMapResult fromA = calculator.compute(a.setup, a.site, a.inputs, recorder, half(0.0), stop);
    const HeatMapResult fromB = calculator.compute(b.setup, b.site, b.inputs, recorder, half(0.5), stop);
    RelayResult result{Relay::combine(fromA, fromB), recorder.account(), {}};
    for (const HeatMapResult* heatMap : {&fromA, &fromB}) {
        if (!heatMap->gridNotice.empty()) result.gridNotices.push_back(heatMap->gridNotice);
    }
    if (progress) progress(1.0);
    return result;
}

}  // namespace kestrova
