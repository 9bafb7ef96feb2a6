#include "RelayCommand.h"

#include "CoverageHeatMap.h"
#include "ProgressBar.h"
#include "cb/ContactReportText.h"
#include "base/TextFormat.h"
#include "elevation/TerrainAccount.h"
#include "engine/CoverageCancelled.h"
#include "engine/FanOut.h"
#include "engine/WorkerPool.h"
#include "geodesy/CoordinateParsing.h"
#include "heatmap/HeatMapPostSpacing.h"
#include "heatmap/RelayCalculator.h"

#include <exception>
#include <ostream>

namespace kestrova {

int runRelayCommand(const CoverageCommandOptions& options, const CBSetup& setup, const SiteParameters& parameters,
                    std::ostream& out, std::ostream& err, const CoverageCommandEnvironment& environment) {
    ProgressBar bar(err);
    const bool showProgress = environment.errorIsTerminal && !options.quiet;
    const auto endBar = [&] {
        if (showProgress) bar.finish();
    };
    const auto helpers = std::make_shared<WorkerPool>();
    const int workers = environment.workerCount;
    std::optional<RelayResult> relay;
    std::vector<std::string> notices;
    try {
        const std::shared_ptr<ElevationProviding> source =
            environment.makeElevationProvider(options.tileServerURL, options.cacheDirectory, options.terrainFolders);
        // The station's own ground first, so that its tile is held when its post spacing is asked.
        source->elevationMeters(parameters.location);
        const HeatMapPostSpacing spacing = heatMapPostSpacing(
            environment.postSpacing ? environment.postSpacing(*source, parameters.location, environment.stop)
                                    : std::nullopt);
        if (!spacing.notice.empty()) notices.push_back(spacing.notice);
        const auto [otherSetup, otherSite] = Relay::otherStation(setup, parameters, *options.relayOther);
        const HeatMapCalculator calculator(workers, helpers);
        const HeatMapCalculator::Progress progress = [&bar](double fraction) { bar.show(fraction); };
        relay = computeRelay(calculator, Relay::end(setup, parameters, *options.relaySetup, spacing.arcSeconds),
                             Relay::end(otherSetup, otherSite, *options.relaySetup, spacing.arcSeconds), *source,
                             showProgress ? progress : HeatMapCalculator::Progress{}, environment.stop);
        endBar();
    } catch (const HeatMapError& error) {
        endBar();
        err << error.what() << "\n";
        return 2;
    } catch (const CoverageCancelled&) {
        endBar();
        err << "Stopped: no relay spot was searched for\n";
        return 130;
    } catch (const std::exception& error) {
        endBar();
        err << "Relay search failed: " << error.what() << "\n";
        return 1;
    }
    for (const std::string& notice : relay->gridNotices) err << notice << "\n";
    for (const std::string& notice : notices) err << notice << "\n";
    if (const std::string notice = terrainNotice(relay->terrain); !notice.empty()) err << notice << "\n";

    if (options.rasterFile || options.rasterKmzFile) {
        const HeatMapRaster raster = Relay::raster(relay->map);
        const HeatMapResult asHeatMap{raster, relay->terrain, {}, raster, raster};
        const CoverageHeatMap::FileMakers makers{
            environment.geoTiff.get(), environment.files.get(),
            [&](int itemCount, const std::function<void(int)>& work) {
                runFanOut(*helpers, workers, itemCount, {}, [&work](int item, const std::stop_token&) { work(item); });
            }};
        if (!CoverageHeatMap::writeFiles(asHeatMap, SignalDirection::heard, false, options.rasterFile,
                                         options.rasterKmzFile, relay->map.best ? "Best relay spot" : "No relay spot",
                                         makers, err)) {
            return 1;
        }
    }
    if (!relay->map.best) {
        out << "No relay spot joins the two stations: nowhere within "
            << TextFormat::fixed(parameters.maxAnalysisRangeKm, 1)
            << " km of both does a relay hear and get heard by each at marginal (S3) or better\n";
        return 0;
    }
    const RelaySpot& best = *relay->map.best;
    out << "Best relay spot: " << CoordinateParsing::format(best.location) << ", weakest "
        << sMeterReading(best.weakestDbm()) << " (" << TextFormat::fixed(best.weakestDbm(), 1)
        << " dBm): " << Relay::spotLine(best) << "\n";
    return 0;
}

}  // namespace kestrova
