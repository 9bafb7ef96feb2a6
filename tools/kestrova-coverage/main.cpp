#include "BatchCommandLine.h"
#include "CoverageCommand.h"
#include "InterruptWatcher.h"
#include "ModuleCoverageFiles.h"
#include "ModuleCoverageGeoTiff.h"
#include "ModuleTerrainFolders.h"

#include "base/ModuleCandidates.h"
#include "base/SanitizerBuild.h"
#include "elevation/CachedElevationView.h"
#include "elevation/LayeredElevationProvider.h"
#include "elevation/ModuleHttpClient.h"
#include "elevation/PostSpacing.h"
#include "elevation/SRTMElevationProvider.h"
#include "engine/WorkerCount.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <iostream>

#if defined(KESTROVA_ADDRESS_SANITIZER)
// Qt's offscreen platform (the legend's fonts) leaves its screen objects for the
// end of the process; LeakSanitizer is told so rather than failing the command.
extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; }
// Quietly: standard error holds the command's own lines only.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

#if defined(KESTROVA_THREAD_SANITIZER)
// GDAL, in the files and terrain modules, takes two of its own mutexes in either
// order while it creates a dataset (see GdalMemoryFile.cpp). ThreadSanitizer reads
// its suppressions from the program at start, before any module is loaded.
extern "C" const char* __tsan_default_suppressions() { return "deadlock:libgdal.so\n"; }
#endif

int main(int argc, char** argv) {
    using namespace kestrova;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A batch stops cleanly on Ctrl+C: the watcher must come before any thread starts.
    std::optional<InterruptWatcher> interrupts;
    if (isBatchCommandLine(arguments)) {
        try {
            interrupts.emplace();
        } catch (const std::system_error&) {
            // Without the watcher Ctrl+C ends the batch at once, as it ends a single run.
        }
    }
    CoverageCommandEnvironment environment;
    // The network, GeoTIFF, drawing and GIS libraries are modules, loaded by the first
    // download, file or terrain folder that needs them, not at start.
    const std::filesystem::path programFolder = runningProgramFolder();
    const auto module = [&](const char* fileName) {
        return moduleCandidates(programFolder, {KESTROVA_MODULE_DIR_FROM_PROGRAM}, fileName);
    };
    environment.files =
        std::make_shared<ModuleCoverageFiles>(module("kestrova-coverage-files.so"), "kestrova_new_coverage_files");
    environment.geoTiff = std::make_shared<ModuleCoverageGeoTiff>(module("kestrova-coverage-geotiff.so"),
                                                                  "kestrova_new_coverage_geotiff");
    // The heat map's legend draws text, which needs Qt's font database, made here
    // on the main thread before a batch's stations draw on theirs.
    const bool drawsText = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return std::string_view(argument).starts_with("--raster-kmz") || std::string_view(argument).starts_with("--network");
    });
    if (drawsText) {
        try {
            environment.files->prepareText();
        } catch (const std::runtime_error&) {
            // The KMZ's writing reports the module that can't be loaded, as one line.
        }
    }
    ModuleTerrainFolders terrainModels(module("kestrova-coverage-terrain.so"), "kestrova_new_terrain_folders");
    // The run's terrain: the --terrain-dir models, then SRTM; the relief and the
    // heat map's post spacing read the same pieces.
    std::shared_ptr<SRTMElevationProvider> srtm;
    std::shared_ptr<TerrainFolderModels> folders;
    const auto models = [&] {
        return folders ? std::vector<std::shared_ptr<TerrainSource>>{folders}
                       : std::vector<std::shared_ptr<TerrainSource>>{};
    };
    environment.makeElevationProvider = [&](const std::optional<std::string>& tileServerURL,
                                            const std::optional<std::filesystem::path>& cacheDirectory,
                                            const std::vector<std::filesystem::path>& terrainFolders) {
        auto downloads =
            std::make_shared<ModuleHttpClient>(module("kestrova-coverage-download.so"), "kestrova_new_http_client");
        srtm = std::make_shared<SRTMElevationProvider>(cacheDirectory, std::move(downloads),
                                                       tileServerURL.value_or(defaultTileServerURL()));
        folders = terrainFolders.empty() ? nullptr : terrainModels.open(terrainFolders);
        return std::make_shared<LayeredElevationProvider>(models(), srtm);
    };
    // The picture shows the models and the tiles the run already holds; it downloads nothing.
    environment.reliefHeights = [&](ElevationProviding&) -> std::unique_ptr<ElevationProviding> {
        return std::make_unique<LayeredElevationProvider>(models(), std::make_shared<CachedElevationView>(*srtm));
    };
    environment.postSpacing = [&](ElevationProviding&, const GeoCoordinate& at,
                                  const std::stop_token& stop) -> std::optional<TerrainPostSpacing> {
        if (folders) {
            if (std::optional<TerrainPostSpacing> spacing = folders->postSpacing(at, stop)) return spacing;
        }
        if (const std::optional<double> held = heldPostSpacingArcSeconds(*srtm, at)) return TerrainPostSpacing{*held};
        return std::nullopt;
    };
    environment.now = [] { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); };
    environment.errorIsTerminal = isatty(STDERR_FILENO) == 1;
    environment.standardInput = &std::cin;
    environment.workerCount = defaultWorkerCount(std::getenv(workerCountVariable));
    if (interrupts) environment.stop = interrupts->token();
    return runCoverageCommand(arguments, std::cout, std::cerr, environment);
}
