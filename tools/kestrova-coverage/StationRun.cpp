#include "StationRun.h"

#include "CoverageExport.h"
#include "CoverageHeatMap.h"
#include "ExportFile.h"
#include "ReliefScene.h"
#include "ReportsCSV.h"
#include "StationReports.h"
#include "cb/CBCoverageRun.h"
#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCalculator.h"
#include "engine/CoverageCancelled.h"
#include "engine/FanOut.h"
#include "engine/WorkerPool.h"
#include "heatmap/HeatMapGrid.h"
#include "heatmap/HeatMapPostSpacing.h"
#include "session/CBProfileDocument.h"
#include "session/CBProfileError.h"

#include <exception>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace kestrova {

namespace {

// What the exports, the relief and the heat map files name the station.
constexpr const char* stationLabel = "CB station";

// Writes the --relief picture; a failure is reported as one line and gives false.
bool drawRelief(const std::optional<std::filesystem::path>& file, const CoverageResult& result,
                ElevationProviding& runSource, const CoverageCommandEnvironment& environment,
                const ReliefThreads& threads, FileDurability durability, std::ostream& err) {
    if (!file) return true;
    try {
        const std::unique_ptr<ElevationProviding> held =
            environment.reliefHeights ? environment.reliefHeights(runSource) : nullptr;
        if (!environment.files) throw std::runtime_error("this build writes no pictures");
        writeFileAtomically(*file, environment.files->reliefPng(reliefScene(result, held ? *held : runSource, threads)),
                            durability);
        return true;
    } catch (const std::exception& error) {
        err << "Couldn't write " << file->string() << ": " << error.what() << "\n";
        return false;
    }
}

StationOutcome failed(int status, std::string error) {
    StationOutcome outcome;
    outcome.status = status;
    outcome.error = std::move(error);
    return outcome;
}

StationOutcome stopped() {
    StationOutcome outcome = failed(1, "Stopped before the calculation ended");
    outcome.stopped = true;
    return outcome;
}

// The first line the file writers reported.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

StationOutcome runStation(const CoverageCommandOptions& options, const std::shared_ptr<ElevationProviding>& source,
                          const CoverageCommandEnvironment& environment, const StationRunSettings& settings) {
    const CBStation& station = options.station;
    const SiteParameters parameters = *station.siteParameters();
    const CBSetup setup = station.setup();
    ProgressBar* const bar = settings.bar;
    const auto showFraction = [bar](double fraction) {
        if (bar) bar->show(fraction);
    };
    const auto endBar = [bar] {
        if (bar) bar->finish();
    };

    const auto terrain = std::make_shared<TerrainRecorder>(source);
    // One pool for the run's calculations, one after the other.
    const int workers = settings.workerCount > 0 ? settings.workerCount : environment.workerCount;
    const auto helpers = std::make_shared<WorkerPool>();
    // A module's libraries (GDAL's hundred for the drawing and GIS one) take up to
    // tens of milliseconds to load on one core. The pool's threads start first: a
    // thread started while a module loads waits for the load to end.
    std::jthread filesLoading;
    const std::shared_ptr<CoverageGeoTiff> earlyGeoTiff = options.rasterFile ? environment.geoTiff : nullptr;
    const std::shared_ptr<CoverageFiles> earlyFiles =
        options.rasterKmzFile || options.reliefFile ? environment.files : nullptr;
    if (settings.loadFilesEarly && (earlyGeoTiff || earlyFiles)) {
        helpers->reserve(workers - 1);
        filesLoading = std::jthread([earlyGeoTiff, earlyFiles] {
            if (earlyGeoTiff) earlyGeoTiff->load();
            if (earlyFiles) earlyFiles->load();
        });
    }
    // Read before the run, so that a file that can't be used costs no calculation.
    std::optional<ReportFile> reportFile;
    if (options.reportsFile) {
        try {
            reportFile = readReportFile(*options.reportsFile, {options.adifSignalField});
        } catch (const ReportFileError& error) {
            return failed(2, std::string("Couldn't read the signal reports: ") + error.what());
        }
    }
    StationOutcome outcome;
    std::optional<DirectedCoverage> directed;
    try {
        const CoverageCalculator calculator(terrain, workers, helpers);
        directed = runCBDirectedCoverage(calculator, setup, parameters,
                                         bar ? CoverageCalculator::Progress(showFraction)
                                             : CoverageCalculator::Progress{},
                                         settings.stop);
        outcome.result = directed->heard;
        endBar();
    } catch (const CoverageCancelled&) {
        endBar();
        return stopped();
    } catch (const std::exception& error) {
        endBar();
        return failed(1, std::string("Coverage calculation failed: ") + error.what());
    }
    // The profile keeps the station's own reach; the files give the direction asked for.
    const CoverageResult& result = *outcome.result;
    const CoverageResult& shown = directed->of(options.direction);

    std::optional<HeatMapResult> heatMap;
    HeatMapPostSpacing spacing;
    if (options.rasterFile || options.rasterKmzFile) {
        try {
            spacing = heatMapPostSpacing(environment.postSpacing
                                             ? environment.postSpacing(*source, parameters.location, settings.stop)
                                             : std::nullopt);
            heatMap = CoverageHeatMap::compute(setup, parameters, spacing.arcSeconds, *terrain, showFraction,
                                               workers, helpers, settings.stop);
            endBar();
        } catch (const HeatMapError& error) {
            endBar();
            return failed(2, error.what());
        } catch (const CoverageCancelled&) {
            endBar();
            return stopped();
        } catch (const std::exception& error) {
            endBar();
            return failed(1, std::string("Heat map calculation failed: ") + error.what());
        }
        if (!heatMap->gridNotice.empty()) outcome.notices.push_back(heatMap->gridNotice);
    }
    std::optional<StationReports> reports;
    if (reportFile) {
        try {
            reports = scoreStationReports(*reportFile, setup, parameters, *terrain, *helpers, workers, settings.stop);
        } catch (const CoverageCancelled&) {
            return stopped();
        } catch (const std::exception& error) {
            return failed(1, std::string("Scoring the signal reports failed: ") + error.what());
        }
    }
    if (std::string notice = terrainNotice(terrain->account()); !notice.empty()) {
        outcome.notices.push_back(std::move(notice));
    }
    if (!spacing.notice.empty()) outcome.notices.push_back(spacing.notice);

    if (options.saveProfileFile) {
        try {
            CBProfileDocument{*station.profile("CBProfile", environment.now(), result)}.write(*options.saveProfileFile,
                                                                                               settings.durability);
        } catch (const CBProfileError& error) {
            outcome.status = 1;
            outcome.error = std::string("Couldn't save profile: ") + error.what();
            return outcome;
        }
    }
    const FileDurability durability = settings.durability;
    // The GeoTIFF's strips are compressed on the run's threads; no stop: the file is written whole or not at all.
    const CoverageHeatMap::FileMakers heatMapFileMakers{
        environment.geoTiff.get(), environment.files.get(),
        [&](int itemCount, const std::function<void(int)>& work) {
            runFanOut(*helpers, workers, itemCount, {}, [&work](int item, const std::stop_token&) { work(item); });
        }};
    std::ostringstream err;
    std::string summary = *station.summaryText(*directed) + "\n";
    if (reports) summary += "\n" + reports->table;
    const bool written =
        exportFile(
            options.geoJSONFile, [&] { return CoverageExport::geoJSON(shown, stationLabel); }, err, durability) &&
        exportFile(
            options.kmlFile, [&] { return CoverageExport::kml(shown, stationLabel); }, err, durability) &&
        exportFile(
            options.csvFile, [&] { return CoverageExport::csv(shown); }, err, durability) &&
        drawRelief(options.reliefFile, shown, *source, environment, ReliefThreads{workers, helpers.get()}, durability,
                   err) &&
        (!heatMap || CoverageHeatMap::writeFiles(*heatMap, options.direction, options.rasterAllDirections,
                                                 options.rasterFile, options.rasterKmzFile, stationLabel,
                                                 heatMapFileMakers, err, durability)) &&
        (!reports
         || exportFile(
             options.reportsCSVFile, [&] { return reportsCSV(reports->scored); }, err, durability))
        && exportFile(
            settings.summaryFile, [&] { return summary; }, err, durability);
    if (!written) {
        outcome.status = 1;
        outcome.error = firstLine(err.str());
        return outcome;
    }
    outcome.summary = std::move(summary);
    return outcome;
}

}  // namespace kestrova
