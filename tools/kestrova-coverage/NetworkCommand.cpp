#include "NetworkCommand.h"

#include "BatchCommand.h"
#include "BatchFiles.h"
#include "session/BatchStations.h"
#include "session/CommandLine.h"
#include "session/CsvText.h"
#include "ProgressBar.h"
#include "base/AtomicFile.h"
#include "base/TextFormat.h"
#include "cb/CBBands.h"
#include "elevation/TerrainAccount.h"
#include "engine/CoverageCancelled.h"
#include "engine/WorkerPool.h"
#include "heatmap/HeatMapPostSpacing.h"
#include "heatmap/NetworkCalculator.h"

#include <algorithm>
#include <exception>
#include <ostream>

namespace kestrova {

namespace {

// The CB bands, strongest first, as the atlas orders its columns.
std::vector<CoverageBand> bandsStrongestFirst() {
    const auto& all = CBBands::all();
    std::vector<CoverageBand> bands(all.begin(), all.end());
    std::stable_sort(bands.begin(), bands.end(),
                     [](const CoverageBand& a, const CoverageBand& b) { return a.strength > b.strength; });
    return bands;
}

// "cb.strong" is the column "strong".
std::string columnName(const std::string& id) { return id.substr(id.find('.') + 1); }

std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// The GeoTIFF's two bands and the stations' names in its metadata.
RasterLayers networkLayers(const BestServerMap& map, const std::vector<NetworkMapStation>& stations,
                           SignalDirection direction) {
    std::vector<float> numbers(map.stations.begin(), map.stations.end());
    RasterLayers layers{map.grid,
                        {RasterLayer{"best level, " + std::string(rawValue(direction)), "dBm", map.levelsDbm},
                         RasterLayer{"best station (row number, 0: none)", "", std::move(numbers)}},
                        {}};
    for (const NetworkMapStation& station : stations) {
        layers.metadata.emplace_back("KESTROVA_STATION_" + std::to_string(station.number), station.name);
    }
    return layers;
}

// What the stations file asks for, station by station.
struct Prepared {
    std::vector<NetworkMapStation> named;   // every row, mapped or not
    std::vector<std::optional<GeoCoordinate>> locations;
    std::vector<std::string> errors;        // per row; empty: handed to the map
    std::vector<NetworkStation> stations;   // those handed to the map
    std::vector<std::size_t> lines;         // per row, where it starts in the file
    std::vector<std::string> notices;
};

Prepared prepare(const BatchCommandOptions& batch, const std::vector<BatchStation>& rows,
                 const std::shared_ptr<ElevationProviding>& source, const CoverageCommandEnvironment& environment) {
    Prepared prepared;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BatchStation& row = rows[i];
        const int number = static_cast<int>(i) + 1;
        prepared.named.push_back({number, row.name, {}});
        prepared.locations.emplace_back();
        prepared.lines.push_back(row.line);
        std::string& error = prepared.errors.emplace_back(row.error);
        if (!error.empty()) continue;
        try {
            std::vector<std::string> arguments = batch.stationArguments;
            arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
            const CoverageCommandOptions options = parseCommandLine(arguments);
            const CBStation& station = options.station;
            prepared.locations.back() = station.siteLocation();
            if (const auto refusal = station.runRefusal()) {
                error = *refusal;
                continue;
            }
            const SiteParameters site = *station.siteParameters();
            const CBSetup setup = station.setup();
            prepared.named.back().location = site.location;
            // The station's own ground first, so that its tile is held when its post spacing is asked.
            source->elevationMeters(site.location);
            const HeatMapPostSpacing spacing = heatMapPostSpacing(
                environment.postSpacing ? environment.postSpacing(*source, site.location, environment.stop)
                                        : std::nullopt);
            if (!spacing.notice.empty()
                && std::find(prepared.notices.begin(), prepared.notices.end(), spacing.notice)
                       == prepared.notices.end()) {
                prepared.notices.push_back(spacing.notice);
            }
            prepared.stations.push_back({number, setup, site, heatMapInputs(setup, site, spacing.arcSeconds)});
        } catch (const CommandLineError& failure) {
            error = failure.reason;
        } catch (const CoverageCancelled&) {
            throw;
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    }
    return prepared;
}

}  // namespace

std::string networkTable(const std::vector<NetworkTableRow>& rows, const ServedAreas& areas) {
    const std::vector<CoverageBand> bands = bandsStrongestFirst();
    std::string out = "number,name,lat,lon";
    for (const CoverageBand& band : bands) out += "," + columnName(band.id) + "_area_km2";
    out += ",unreached_area_km2,error\n";
    for (const NetworkTableRow& row : rows) {
        out += std::to_string(row.number) + "," + CsvText::textField(row.name);
        out += row.location ? "," + TextFormat::fixed(row.location->latitude, 6) + ","
                                  + TextFormat::fixed(row.location->longitude, 6)
                            : ",,";
        const auto index = static_cast<std::size_t>(row.number - 1);
        const bool mapped = row.error.empty() && index < areas.stationBandSquareKm.size();
        for (std::size_t b = 0; b < bands.size(); ++b) {
            out += "," + (mapped ? TextFormat::fixed(areas.stationBandSquareKm[index][b], 3) : std::string());
        }
        out += ",," + (row.error.empty() ? std::string() : CsvText::textField(row.error)) + "\n";
    }
    out += "0," + CsvText::textField("no station") + ",,";
    for (std::size_t b = 0; b < bands.size(); ++b) out += ",";
    return out + "," + TextFormat::fixed(areas.unreachedSquareKm, 3) + ",\n";
}

int runNetworkCommand(const BatchCommandOptions& batch, std::ostream& out, std::ostream& err,
                      const CoverageCommandEnvironment& environment) {
    std::vector<BatchStation> rows;
    std::shared_ptr<ElevationProviding> source;
    try {
        const std::string text = BatchFiles::readStations(batch.stationsFile, environment.standardInput);
        rows = batchStations(CsvText::parse(text), BatchFiles::namesProfile(batch.stationArguments));
        if (rows.size() > static_cast<std::size_t>(BestServer::maximumStations)) {
            throw StationsFileError("a network maps at most " + std::to_string(BestServer::maximumStations)
                                    + " stations");
        }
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

    const SignalDirection direction = batch.shared.direction;
    ProgressBar bar(err);
    const bool showProgress = environment.errorIsTerminal && !batch.shared.quiet;
    Prepared prepared;
    NetworkResult network;
    try {
        prepared = prepare(batch, rows, source, environment);
        // One bounded pool for every station's heat map, one after the other.
        const HeatMapCalculator calculator(environment.workerCount, std::make_shared<WorkerPool>());
        const HeatMapCalculator::Progress progress = [&bar](double fraction) { bar.show(fraction); };
        network = computeNetwork(calculator, prepared.stations, direction, *source,
                                 showProgress ? progress : HeatMapCalculator::Progress{}, environment.stop);
        if (showProgress) bar.finish();
    } catch (const CoverageCancelled&) {
        if (showProgress) bar.finish();
        err << "Stopped: the network was not mapped\n";
        return 130;
    } catch (const std::exception& error) {
        if (showProgress) bar.finish();
        err << "The network can't be mapped: " << error.what() << "\n";
        return 1;
    }
    for (const NetworkFailure& failure : network.failures) {
        prepared.errors[static_cast<std::size_t>(failure.number - 1)] = failure.reason;
    }
    std::size_t failed = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (prepared.errors[i].empty()) continue;
        ++failed;
        err << "Line " << prepared.lines[i] << " \"" << oneLine(rows[i].name) << "\": " << prepared.errors[i] << "\n";
    }
    for (const std::string& notice : network.gridNotices) err << notice << "\n";
    for (const std::string& notice : prepared.notices) err << notice << "\n";
    if (const std::string notice = terrainNotice(network.terrain); !notice.empty()) err << notice << "\n";

    const std::size_t mapped = rows.size() - failed;
    if (!network.map) {
        out << "0 of " << rows.size() << " stations mapped: no network files written\n";
        return static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(failed, 1), 101));
    }
    const std::vector<CoverageBand> bands = bandsStrongestFirst();
    const ServedAreas areas = servedAreas(*network.map, static_cast<int>(rows.size()), bands);
    const std::filesystem::path tif = batch.outDirectory / BatchCommandOptions::networkGeoTiffName;
    const std::filesystem::path kmz = batch.outDirectory / BatchCommandOptions::networkKmzName;
    const std::filesystem::path table = batch.outDirectory / BatchCommandOptions::networkTableName;
    std::vector<NetworkMapStation> shown;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (prepared.errors[i].empty()) shown.push_back(prepared.named[i]);
    }
    const auto write = [&](const std::filesystem::path& file, const std::function<std::vector<std::uint8_t>()>& make) {
        try {
            if (!environment.files) throw std::runtime_error("this build writes no network files");
            writeFileAtomically(file, make());
            return true;
        } catch (const std::exception& error) {
            err << "Couldn't write " << file.string() << ": " << error.what() << "\n";
            return false;
        }
    };
    const bool written =
        write(tif, [&] { return environment.files->layeredGeoTiff(networkLayers(*network.map, shown, direction)); })
        && write(kmz, [&] { return environment.files->networkKmz(*network.map, shown, bands); });
    std::vector<NetworkTableRow> tableRows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        tableRows.push_back({prepared.named[i].number, rows[i].name, prepared.locations[i], prepared.errors[i]});
    }
    bool tableWritten = false;
    try {
        writeFileAtomically(table, networkTable(tableRows, areas));
        tableWritten = true;
    } catch (const std::exception& error) {
        err << "Couldn't write " << table.string() << ": " << error.what() << "\n";
    }
    out << mapped << " of " << rows.size() << " stations mapped, " << failed << " failed: " << tif.string() << "\n";
    if (!written || !tableWritten) return unusableBatchStatus;
    return static_cast<int>(std::min<std::size_t>(failed, 101));
}

}  // namespace kestrova
