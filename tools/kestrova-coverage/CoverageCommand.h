#pragma once

#include "CoverageFiles.h"
#include "CoverageGeoTiff.h"
#include "elevation/PostSpacing.h"
#include "engine/ElevationProviding.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace kestrova {

// What the command needs from the world, so that it can run against fakes.
struct CoverageCommandEnvironment {
    // The terrain source for a run, given the --tile-server, --cache-dir and
    // --terrain-dir values.
    std::function<std::shared_ptr<ElevationProviding>(const std::optional<std::string>& tileServerURL,
                                                      const std::optional<std::filesystem::path>& cacheDirectory,
                                                      const std::vector<std::filesystem::path>& terrainFolders)>
        makeElevationProvider;
    // The heights the --relief picture is drawn from, given the run's terrain source;
    // when unset, the run's source itself.
    std::function<std::unique_ptr<ElevationProviding>(ElevationProviding& runSource)> reliefHeights;
    // The spacing of the terrain's posts at a place (and the model's file they
    // belong to), given the run's terrain source, once the coverage run has read
    // it; none (or unset): three arc-seconds. Gives up with CoverageCancelled once
    // the stop is requested.
    std::function<std::optional<TerrainPostSpacing>(ElevationProviding& runSource, const GeoCoordinate& at,
                                                    const std::stop_token& stop)>
        postSpacing;
    // Makes the contents of the --relief picture and the heat map's KMZ (the
    // command writes them); when unset, asking for one of them fails with a line
    // saying so. Called from a batch's threads at once.
    std::shared_ptr<CoverageFiles> files;
    // Makes the contents of the heat map's GeoTIFF, as `files` does the others.
    std::shared_ptr<CoverageGeoTiff> geoTiff;
    // The time a saved profile records.
    std::function<std::chrono::sys_seconds()> now;
    // Draw the progress bar on `err` (only when it is a terminal).
    bool errorIsTerminal = false;
    // Where --batch - reads its stations; none: nowhere (an empty file).
    std::istream* standardInput = nullptr;
    // Asked to stop (Ctrl+C): a batch ends early, as its status says.
    std::stop_token stop;
    // The threads one calculation spreads over, and a batch's stations at once
    // unless --jobs says; main() gives the program's defaultWorkerCount.
    int workerCount = 1;
};

// kestrova-coverage: one CB coverage calculation as the station window runs it
// (72 bearings x 120 samples, the station's prediction model, the CB bands and
// the antenna pattern), the summary on `out`, the requested files, and errors as one
// line on `err`; the terrain notice (a line on terrain the run had to make up, and
// one for each terrain file that could not be used) also goes to `err`. With --raster or --raster-kmz the CB heat map of the same
// station follows the run, over the same terrain (its notice covers both), with
// its own progress bar and, when its grid had to skip posts, one line saying so. Returns the exit status: 0 done, 1 the calculation or a file
// failed, 2 the command line or the station can't be used. With --batch, the
// stations of a CSV file instead, with the statuses of runBatchCommand. Runs on the calling
// thread (the calculation uses its own workers).
int runCoverageCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                       const CoverageCommandEnvironment& environment);

}  // namespace kestrova
