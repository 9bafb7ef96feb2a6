#include "CoverageCommand.h"

#include "CommandLine.h"
#include "ContactCommand.h"
#include "CoverageHeatMap.h"
#include "CoverageExport.h"
#include "ExportFile.h"
#include "ProgressBar.h"
#include "ReliefScene.h"
#include "cb/CBCoverageRun.h"
#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCalculator.h"
#include "heatmap/HeatMapGrid.h"
#include "session/CBProfileDocument.h"
#include "session/CBProfileError.h"

#include <exception>
#include <stdexcept>
#include <ostream>

namespace kestrova {

namespace {

// Writes the --relief picture; a failure is reported as one line and gives false.
bool drawRelief(const std::optional<std::filesystem::path>& file, const CoverageResult& result,
                ElevationProviding& runSource, const CoverageCommandEnvironment& environment, std::ostream& err) {
    if (!file) return true;
    try {
        const std::unique_ptr<ElevationProviding> held =
            environment.reliefHeights ? environment.reliefHeights(runSource) : nullptr;
        if (!environment.files) throw std::runtime_error("this build writes no pictures");
        environment.files->writeReliefPicture(reliefScene(result, held ? *held : runSource), *file);
        return true;
    } catch (const std::exception& error) {
        err << "Couldn't write " << file->string() << ": " << error.what() << "\n";
        return false;
    }
}

}  // namespace

int runCoverageCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                       const CoverageCommandEnvironment& environment) {
    CoverageCommandOptions options;
    try {
        options = parseCommandLine(arguments);
    } catch (const CommandLineError& error) {
        err << error.what() << "\n";
        return 2;
    }
    if (options.request == CoverageCommandOptions::Request::help) {
        out << usageText();
        return 0;
    }
    if (options.request == CoverageCommandOptions::Request::version) {
        out << "kestrova-coverage " << KESTROVA_VERSION << "\n";
        return 0;
    }

    const CBStation& station = options.station;
    // A contact check over its own fine profile does not use the analysis radius;
    // one that scores the coverage run's sample does.
    const bool usesRadius = !options.contactTarget || options.coverageSampling;
    if (const auto refusal = usesRadius ? station.runRefusal() : station.contactRefusal()) {
        err << *refusal << "\n";
        return 2;
    }
    const SiteParameters parameters = *station.siteParameters();
    const CBSetup runSetup = station.setup();
    if (options.contactTarget) return runContactCommand(options, runSetup, parameters, out, err, environment);

    std::optional<CoverageResult> result;
    ProgressBar bar(err);
    const bool showProgress = environment.errorIsTerminal && !options.quiet;
    std::shared_ptr<ElevationProviding> source;
    std::shared_ptr<TerrainRecorder> terrain;
    const auto showFraction = [&](double fraction) {
        if (showProgress) bar.show(fraction);
    };
    try {
        source =
            environment.makeElevationProvider(options.tileServerURL, options.cacheDirectory, options.terrainFolders);
        terrain = std::make_shared<TerrainRecorder>(source);
        const CoverageCalculator calculator(terrain);
        result = runCBCoverage(calculator, runSetup, parameters, showFraction);
        bar.finish();
    } catch (const std::exception& error) {
        bar.finish();
        err << "Coverage calculation failed: " << error.what() << "\n";
        return 1;
    }
    std::optional<HeatMapResult> heatMap;
    if (options.rasterFile || options.rasterKmzFile) {
        try {
            const std::optional<double> spacing = environment.postSpacingArcSeconds
                                                      ? environment.postSpacingArcSeconds(*source, parameters.location)
                                                      : std::nullopt;
            heatMap = CoverageHeatMap::compute(runSetup, parameters,
                                               spacing.value_or(CoverageHeatMap::fallbackPostSpacingArcSeconds),
                                               *terrain, showFraction);
            bar.finish();
        } catch (const HeatMapError& error) {
            bar.finish();
            err << error.what() << "\n";
            return 2;
        } catch (const std::exception& error) {
            bar.finish();
            err << "Heat map calculation failed: " << error.what() << "\n";
            return 1;
        }
        if (!heatMap->gridNotice.empty()) err << heatMap->gridNotice << "\n";
    }
    if (const std::string notice = terrainNotice(terrain->account()); !notice.empty()) err << notice << "\n";

    if (options.saveProfileFile) {
        try {
            CBProfileDocument{*station.profile("CBProfile", environment.now(), result)}.write(*options.saveProfileFile);
        } catch (const CBProfileError& error) {
            err << "Couldn't save profile: " << error.what() << "\n";
            return 1;
        }
    }
    const char* const stationLabel = "CB station";
    const bool exported =
        exportFile(options.geoJSONFile, [&] { return CoverageExport::geoJSON(*result, stationLabel); }, err) &&
        exportFile(options.kmlFile, [&] { return CoverageExport::kml(*result, stationLabel); }, err) &&
        exportFile(options.csvFile, [&] { return CoverageExport::csv(*result); }, err) &&
        drawRelief(options.reliefFile, *result, *source, environment, err) &&
        (!heatMap || CoverageHeatMap::writeFiles(heatMap->raster, options.rasterFile, options.rasterKmzFile,
                                                 stationLabel, environment.files.get(), err));
    if (!exported) return 1;

    out << *station.summaryText(result) << "\n";
    return 0;
}

}  // namespace kestrova
