#include "BatchCommand.h"

#include "AtlasTable.h"
#include "BatchFiles.h"
#include "session/BatchStations.h"
#include "session/CsvText.h"
#include "ProgressBar.h"
#include "StationFileNames.h"
#include "StationRun.h"
#include "base/AtomicFile.h"
#include "engine/CoverageCancelled.h"
#include "engine/FanOut.h"
#include "engine/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>

namespace kestrova {

namespace {

constexpr const char* notRun = "not run: the batch was stopped";

// The stations of the batch and where their files go; read-only while the stations run.
struct Plan {
    std::vector<BatchStation> stations;
    std::vector<std::string> stems;
};

// Reads and checks the stations file; throws StationsFileError or CsvText::CsvError.
Plan readPlan(const BatchCommandOptions& batch, const CoverageCommandEnvironment& environment) {
    Plan plan;
    const std::string text = BatchFiles::readStations(batch.stationsFile, environment.standardInput);
    plan.stations = batchStations(CsvText::parse(text), BatchFiles::namesProfile(batch.stationArguments));
    std::vector<std::string> names;
    names.reserve(plan.stations.size());
    for (const BatchStation& station : plan.stations) names.push_back(station.name);
    plan.stems = StationFileNames::uniqueStems(names, BatchFiles::patterns(batch.patterns),
                                               {BatchCommandOptions::atlasFileName});
    return plan;
}

// What a station ended with: its row of the table and the sentences its single
// run prints before running (a profile's pattern file gone missing).
struct StationReport {
    AtlasTable::Row row;
    std::vector<std::string> notes;
};

// One station, start to end. Never throws.
StationReport runOne(const BatchCommandOptions& batch, const BatchStation& station, const std::string& stem,
                     const std::shared_ptr<ElevationProviding>& source,
                     const CoverageCommandEnvironment& environment, const std::stop_token& stop) {
    StationReport report;
    AtlasTable::Row& row = report.row;
    row.name = station.name;
    if (!station.error.empty()) {
        row.error = station.error;
        return report;
    }
    try {
        std::vector<std::string> arguments = batch.stationArguments;
        arguments.insert(arguments.end(), station.arguments.begin(), station.arguments.end());
        const CoverageCommandOptions options = BatchFiles::withFiles(parseCommandLine(arguments), batch.patterns,
                                                                     batch.outDirectory, stem);
        report.notes = options.notes;
        row.location = options.station.siteLocation();
        if (const auto refusal = options.station.runRefusal()) {
            row.error = *refusal;
            return report;
        }
        StationRunSettings settings;
        settings.workerCount = 1;  // the stations themselves fill the processors
        settings.stop = stop;
        settings.durability = FileDurability::deferred;  // flushed once, before atlas.csv
        settings.summaryFile =
            batch.outDirectory / StationFileNames::expand(BatchCommandOptions::summaryPattern, stem);
        StationOutcome outcome = runStation(options, source, environment, settings);
        for (const std::string& notice : outcome.notices) row.terrain += (row.terrain.empty() ? "" : " ") + notice;
        if (outcome.stopped) {
            // As the stations the stop kept from starting: whichever were running, their rows read the same.
            row = AtlasTable::Row{station.name, std::nullopt, {}, {}, notRun};
        } else if (outcome.status != 0) {
            row.error = outcome.error;
        } else {
            row.bands = AtlasTable::bandFigures(*outcome.result);
        }
    } catch (const CommandLineError& error) {
        row.error = error.reason;
    } catch (const std::exception& error) {
        row.error = error.what();
    }
    return report;
}

// A name as one line of standard error shows it.
std::string oneLine(std::string name) {
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return name;
}

// Runs every station; reports of stations the stop kept from starting stay empty.
std::vector<std::optional<StationReport>> runAll(const BatchCommandOptions& batch, const Plan& plan,
                                                   const std::shared_ptr<ElevationProviding>& source,
                                                   const CoverageCommandEnvironment& environment, ProgressBar* bar) {
    const int count = static_cast<int>(plan.stations.size());
    std::vector<std::optional<StationReport>> rows(plan.stations.size());
    const FanOutProgress shown = [bar](double fraction) { bar->show(fraction); };
    WorkerPool pool;
    try {
        // Each item writes only its own row.
        runFanOut(
            pool, batch.jobs > 0 ? batch.jobs : environment.workerCount, count, environment.stop,
            [&](int item, const std::stop_token& stop) {
                const auto i = static_cast<std::size_t>(item);
                rows[i] = runOne(batch, plan.stations[i], plan.stems[i], source, environment, stop);
            },
            bar ? shown : FanOutProgress{});
    } catch (const CoverageCancelled&) {
        // Stopped: the rows of the stations not started stay empty.
    }
    if (bar) bar->finish();
    return rows;
}

}  // namespace

int runBatchCommand(const BatchCommandOptions& batch, std::ostream& out, std::ostream& err,
                    const CoverageCommandEnvironment& environment) {
    Plan plan;
    std::shared_ptr<ElevationProviding> source;
    try {
        plan = readPlan(batch, environment);
        BatchFiles::prepareFolder(batch.outDirectory);
        source = environment.makeElevationProvider(batch.shared.tileServerURL, batch.shared.cacheDirectory,
                                                   batch.shared.terrainFolders);
    } catch (const CsvText::CsvError& error) {
        err << "Couldn't read the stations file " << batch.stationsFile << ": " << error.what() << "\n";
        return unusableBatchStatus;
    } catch (const StationsFileError& error) {
        err << (std::string(error.what()).starts_with("Couldn't") ? "" : "The stations file " + batch.stationsFile + ": ")
            << error.what() << "\n";
        return unusableBatchStatus;
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return unusableBatchStatus;
    }

    ProgressBar bar(err);
    const bool showProgress = environment.errorIsTerminal && !batch.shared.quiet;
    const std::vector<std::optional<StationReport>> reports =
        runAll(batch, plan, source, environment, showProgress ? &bar : nullptr);

    std::string table = AtlasTable::header();
    std::size_t done = 0, failed = 0, notStarted = 0, withNotice = 0;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const std::string lineName =
            "Line " + std::to_string(plan.stations[i].line) + " \"" + oneLine(plan.stations[i].name) + "\": ";
        if (reports[i]) {
            for (const std::string& note : reports[i]->notes) err << lineName << note << "\n";
        }
        AtlasTable::Row row = reports[i] ? reports[i]->row
                                         : AtlasTable::Row{plan.stations[i].name, std::nullopt, {}, {}, notRun};
        if (!reports[i] || row.error == notRun) {
            ++notStarted;
        } else if (!row.error.empty()) {
            ++failed;
            err << lineName << row.error << "\n";
        } else {
            ++done;
        }
        if (!row.terrain.empty()) ++withNotice;
        table += AtlasTable::line(row);
    }
    const std::filesystem::path atlas = batch.outDirectory / BatchCommandOptions::atlasFileName;
    bool written = true;
    try {
        syncFileSystemOf(batch.outDirectory);
        writeFileAtomically(atlas, table);
    } catch (const std::exception& error) {
        err << "Couldn't write " << atlas.string() << ": " << error.what() << "\n";
        written = false;
    }
    if (withNotice > 0) {
        err << withNotice << " of " << reports.size()
            << " stations have a notice on made-up terrain or the heat map's grid in the terrain column of "
            << atlas.string() << "\n";
    }
    const bool stopped = environment.stop.stop_requested() && notStarted > 0;
    if (stopped) err << "Stopped: the stations not finished are listed as not run\n";
    out << done << " of " << reports.size() << " stations done, " << failed << " failed, " << notStarted
        << " not run: " << atlas.string() << "\n";
    if (stopped) return 130;
    if (!written) return unusableBatchStatus;
    return static_cast<int>(std::min<std::size_t>(failed, 101));
}

}  // namespace kestrova
