#include "BatchCommandLine.h"
#include "CoverageCommand.h"
#include "InterruptWatcher.h"

#include "elevation/CachedElevationView.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/LayeredElevationProvider.h"
#include "elevation/PostSpacing.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/gdal/GdalTerrainSource.h"

#include <unistd.h>

#include <QGuiApplication>

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
// Qt's offscreen platform (the legend's fonts) leaves its screen objects for the
// end of the process; LeakSanitizer is told so rather than failing the command.
extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; }
// Quietly: standard error holds the command's own lines only.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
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
    // The heat map's legend draws text, which needs Qt's font database: an
    // application on the offscreen platform gives it without a display.
    const bool drawsText = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::string_view(argument).starts_with("--raster-kmz");
    });
    int qtArgc = 3;
    char program[] = "kestrova-coverage";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* qtArgv[] = {program, platformOption, platform, nullptr};
    std::optional<QGuiApplication> application;
    if (drawsText) {
        // Qt's own notes (a missing runtime folder) are not the command's one-line errors.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        application.emplace(qtArgc, qtArgv);
    }
    // The run's terrain: the --terrain-dir models, then SRTM; the relief and the
    // heat map's post spacing read the same pieces.
    std::shared_ptr<SRTMElevationProvider> srtm;
    std::vector<std::shared_ptr<TerrainSource>> models;
    std::shared_ptr<GdalTerrainSource> folders;
    CoverageCommandEnvironment environment;
    environment.makeElevationProvider = [&](const std::optional<std::string>& tileServerURL,
                                            const std::optional<std::filesystem::path>& cacheDirectory,
                                            const std::vector<std::filesystem::path>& terrainFolders) {
        srtm = std::make_shared<SRTMElevationProvider>(cacheDirectory, std::make_shared<CurlHttpClient>(),
                                                       tileServerURL.value_or(defaultTileServerURL()));
        folders = terrainFolders.empty() ? nullptr : std::make_shared<GdalTerrainSource>(terrainFolders);
        models = folders ? std::vector<std::shared_ptr<TerrainSource>>{folders}
                         : std::vector<std::shared_ptr<TerrainSource>>{};
        return std::make_shared<LayeredElevationProvider>(models, srtm);
    };
    // The picture shows the models and the tiles the run already holds; it downloads nothing.
    environment.reliefHeights = [&](ElevationProviding&) -> std::unique_ptr<ElevationProviding> {
        return std::make_unique<LayeredElevationProvider>(models, std::make_shared<CachedElevationView>(*srtm));
    };
    environment.postSpacingArcSeconds = [&](ElevationProviding&, const GeoCoordinate& at) {
        if (folders) {
            if (const std::optional<double> spacing = folders->postSpacingArcSeconds(at)) return spacing;
        }
        return heldPostSpacingArcSeconds(*srtm, at);
    };
    environment.now = [] { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); };
    environment.errorIsTerminal = isatty(STDERR_FILENO) == 1;
    environment.standardInput = &std::cin;
    if (interrupts) environment.stop = interrupts->token();
    return runCoverageCommand(arguments, std::cout, std::cerr, environment);
}
