#include "heatmap/NetworkCalculator.h"

#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCancelled.h"

#include <algorithm>
#include <exception>

namespace kestrova {

namespace {

// The whole network's fraction from its stations' own: strictly rising, 1.0 only at the end.
class NetworkProgress {
public:
    NetworkProgress(const HeatMapCalculator::Progress& progress, std::size_t stations)
        : progress_(progress), stations_(static_cast<double>(std::max<std::size_t>(stations, 1))) {}

    HeatMapCalculator::Progress station(std::size_t index) {
        if (!progress_) return {};
        return [this, index](double fraction) {
            report(std::min((static_cast<double>(index) + fraction) / stations_, nextToLast));
        };
    }
    void finish() { report(1.0); }

private:
    static constexpr double nextToLast = 1.0 - 1e-9;

    void report(double fraction) {
        if (!progress_ || !(fraction > reported_)) return;
        reported_ = fraction;
        progress_(fraction);
    }
    const HeatMapCalculator::Progress& progress_;
    double stations_;
    double reported_ = 0.0;
};

}  // namespace

NetworkResult computeNetwork(const HeatMapCalculator& calculator, std::vector<NetworkStation> stations,
                             SignalDirection direction, ElevationProviding& terrain,
                             const HeatMapCalculator::Progress& progress, std::stop_token stop) {
    NetworkResult result;
    // The lattice: the coarsest spacing a station's own grid needs.
    std::vector<NetworkStation> mapped;
    double spacingDegrees = 0.0;
    for (NetworkStation& station : stations) {
        try {
            const HeatMapGrid own = HeatMapGrids::covering(station.site.location, station.site.maxAnalysisRangeKm * 1000.0,
                                                           station.inputs.postSpacingArcSeconds,
                                                           station.inputs.maximumGridSide);
            spacingDegrees = std::max(spacingDegrees, own.spacingDegrees);
            mapped.push_back(std::move(station));
        } catch (const HeatMapError& error) {
            result.failures.push_back({station.number, error.what()});
        }
    }
    std::vector<HeatMapGrid> grids;
    for (NetworkStation& station : mapped) {
        // Every station on the same posts, each of them still a post of its own terrain
        // when the spacings are whole multiples of each other, as SRTM's are.
        station.inputs.postSpacingArcSeconds = spacingDegrees * 3600.0;
        grids.push_back(HeatMapGrids::covering(station.site.location, station.site.maxAnalysisRangeKm * 1000.0,
                                               station.inputs.postSpacingArcSeconds, station.inputs.maximumGridSide));
    }

    // The run keeps its own account; the source is only borrowed.
    TerrainRecorder recorder(std::shared_ptr<ElevationProviding>(std::shared_ptr<void>{}, &terrain));
    NetworkProgress shown(progress, mapped.size());
    std::optional<BestServerMap> map;
    if (!grids.empty()) map = BestServerMap::empty(BestServer::sharedGrid(grids));
    bool anyMapped = false;
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        const NetworkStation& station = mapped[i];
        try {
            const HeatMapResult heatMap = calculator.compute(station.setup, station.site, station.inputs, recorder,
                                                             shown.station(i), stop);
            BestServer::add(*map, heatMap.layer(direction), station.number);
            anyMapped = true;
            if (!heatMap.gridNotice.empty()) result.gridNotices.push_back(heatMap.gridNotice);
        } catch (const CoverageCancelled&) {
            throw;
        } catch (const std::exception& error) {
            if (stop.stop_requested()) throw CoverageCancelled();
            result.failures.push_back({station.number, error.what()});
        }
    }
    std::sort(result.failures.begin(), result.failures.end(),
              [](const NetworkFailure& a, const NetworkFailure& b) { return a.number < b.number; });
    if (anyMapped) result.map = std::move(map);
    result.terrain = recorder.account();
    shown.finish();
    return result;
}

}  // namespace kestrova
