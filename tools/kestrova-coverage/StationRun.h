#pragma once

#include "session/CommandLine.h"
#include "CoverageCommand.h"
#include "ProgressBar.h"
#include "base/AtomicFile.h"
#include "engine/CoverageResult.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace kestrova {

// How one station's coverage run goes, beyond what its options ask.
struct StationRunSettings {
    // Threads of the coverage run, the heat map and the relief; 0: the environment's.
    int workerCount = 0;
    // Draws each calculation's progress when set.
    ProgressBar* bar = nullptr;
    std::stop_token stop;
    FileDurability durability = FileDurability::synced;
    // Where the summary text goes as a file, written last; none: only in the outcome.
    std::optional<std::filesystem::path> summaryFile;
    // Loads the modules of the files a run ends in (the GeoTIFF's for a --raster
    // file, the drawing and GIS one for a KMZ or relief) beside its calculations,
    // rather than after them (a single run; a batch's stations share the modules
    // the first of them loads).
    bool loadFilesEarly = false;
};

// What came of one station's run. A plain value.
struct StationOutcome {
    // 0 done, 1 the calculation or a file failed, 2 the heat map can't be made of the
    // station or its signal reports can't be read.
    int status = 0;
    bool stopped = false;  // the stop came before the calculations ended (status 1, nothing written)
    std::optional<CoverageResult> result;
    // The heat map grid's notice and the terrain notice, in that order, those there are.
    std::vector<std::string> notices;
    std::string error;    // the one line of a failure
    std::string summary;  // the summary text and a line break, when done
};

// The coverage run of a station that passed its checks (`options.station` has no
// run refusal), over `source` through a terrain recorder of its own, then the heat
// map when a raster is asked for, then its signal reports scored when
// `options.reportsFile` names them (read before the run; their table follows the
// summary), then the files `options` ask for (profile, GeoJSON, KML, CSV, relief,
// heat map files, reports CSV), then `settings.summaryFile`. A
// failure stops at the failing step and leaves the files already written.
// Runs on the calling thread and, with workerCount other than 1, helpers of a pool
// of its own that the calculations share; `source` is called from all of them.
StationOutcome runStation(const CoverageCommandOptions& options, const std::shared_ptr<ElevationProviding>& source,
                          const CoverageCommandEnvironment& environment, const StationRunSettings& settings);

}  // namespace kestrova
