#include "CoverageExport.h"
#include "cb/CBCoverageRun.h"
#include "cb/ContactCheck.h"
#include "cb/ContactReportText.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/LayeredElevationProvider.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/TerrainAccount.h"
#include "elevation/TerrainRecorder.h"
#include "elevation/gdal/GdalTerrainSource.h"
#include "engine/CoverageCalculator.h"
#include "heatmap/HeatMapCalculator.h"
#include "heatmap/HeatMapInputs.h"
#include "session/CBProfileDocument.h"
#include "session/CBStation.h"
#include "session/SectorPolygonBuilder.h"
#include "support/GeoTiffWriting.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "support/TextFiles.h"
#include "support/TestWorkerCount.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cpl_vsi.h>
#include <gdal.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
using testing::contentsOf;
namespace fs = std::filesystem;

struct ProgramOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the real program (or a copy of it) with stdout and stderr captured in files of `folder`.
ProgramOutcome runProgram(const std::vector<std::string>& arguments, const fs::path& folder,
                          const fs::path& program = KESTROVA_COVERAGE_PROGRAM) {
    const fs::path outFile = folder / "stdout.txt";
    const fs::path errFile = folder / "stderr.txt";
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramOutcome outcome;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    outcome.out = contentsOf(outFile);
    outcome.err = contentsOf(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return outcome;
}

class KestrovaCoverageEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The default station's whole analysis area lies in cell N36W119.
        tile = new std::vector<std::uint8_t>(
            testing::GzipWriting::gzip(testing::SyntheticTerrain::tileBytes(36, -119, 1201)));
    }
    static void TearDownTestSuite() {
        delete tile;
        tile = nullptr;
    }

    std::vector<std::string> terrainOptions() const {
        return {"--tile-server", server.baseURL(), "--cache-dir", (folder.path() / "cache").string()};
    }

    static std::vector<std::uint8_t>* tile;
    testing::LoopbackTileServer server;
    testing::ScratchFolder folder;
};

testing::ScriptedResponse answer(int status, std::vector<std::uint8_t> body = {}) {
    testing::ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

std::vector<std::uint8_t>* KestrovaCoverageEndToEnd::tile = nullptr;

// A failure: its status, nothing on standard output and one line on standard
// error, the whole of `err`, or starting with it when it ends in ": ".
void expectFailure(const ProgramOutcome& outcome, int status, const std::string& err) {
    EXPECT_EQ(outcome.status, status);
    if (err.ends_with(": ")) {
        EXPECT_THAT(outcome.err, ::testing::StartsWith(err));
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
    } else {
        EXPECT_EQ(outcome.err, err);
    }
    EXPECT_EQ(outcome.out, "");
}

TEST_F(KestrovaCoverageEndToEnd, FullRunPrintsTheSummaryOfTheSameCalculationInProcess) {
    server.script("N36/N36W119.hgt.gz", answer(200, *tile));
    const fs::path geojson = folder.path() / "coverage.geojson";
    const fs::path profile = folder.path() / "station.json";
    const fs::path csv = folder.path() / "coverage.csv";
    auto arguments = terrainOptions();
    arguments.insert(arguments.end(), {"--callsign", "KST 19", "--geojson", geojson.string(), "--save-profile",
                                       profile.string(), "--csv", csv.string()});
    const ProgramOutcome outcome = runProgram(arguments, folder.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    // The same calculation as the station window runs it, over the same server.
    CBStation station;
    station.callsign = "KST 19";
    const auto terrain = std::make_shared<TerrainRecorder>(std::make_shared<SRTMElevationProvider>(
        folder.path() / "cache-in-process", std::make_shared<CurlHttpClient>(), server.baseURL()));
    const CoverageCalculator calculator(terrain, testing::workerCount());
    const DirectedCoverage directed = runCBDirectedCoverage(calculator, station.setup(), *station.siteParameters());
    const CoverageResult& result = directed.heard;
    // The synthetic tile has voids: their count is the only line on standard error
    // (no progress bar when it is not a terminal).
    ASSERT_GT(terrain->account().voidSampleCount, 0);
    EXPECT_EQ(outcome.err, terrainNotice(terrain->account()) + "\n");
    EXPECT_EQ(outcome.out, *station.summaryText(directed) + "\n");
    EXPECT_THAT(outcome.out, HasSubstr("Line-of-sight coverage results:"));

    const auto features = nlohmann::json::parse(contentsOf(geojson))["features"];
    std::size_t polygons = 0;
    for (const auto& feature : features) polygons += feature["geometry"]["type"] == "Polygon" ? 1 : 0;
    EXPECT_EQ(polygons, SectorPolygonBuilder::buildSectors(result).size());
    EXPECT_EQ(CBProfileDocument::read(profile).profile.bandMetrics, CBProfile::metrics(result));
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(std::ifstream(csv).rdbuf()), {}, '\n'), 73);
}

// The command loads its download, GeoTIFF, drawing and terrain modules on first
// need: beside itself (the build tree) or in the library folder of an installed
// tree. Without them, a download, a GeoTIFF, a picture or a terrain folder fails
// with its line; a run that needs none still works.
TEST_F(KestrovaCoverageEndToEnd, ModulesLoadFromAnInstalledTreeAndTheirAbsenceIsAnError) {
    const fs::path built = fs::path(KESTROVA_COVERAGE_PROGRAM).parent_path();
    const fs::path bin = folder.path() / "prefix" / "bin";
    const fs::path program = bin / "kestrova-coverage";
    fs::create_directories(bin);
    fs::copy_file(KESTROVA_COVERAGE_PROGRAM, program);
    server.script("N36/N36W119.hgt.gz", answer(200, *tile));
    const fs::path png = folder.path() / "relief.png";
    const std::vector<std::string> relief{"--relief", png.string()};
    const fs::path tif = folder.path() / "heat.tif";
    const std::vector<std::string> raster{"--raster", tif.string()};
    const fs::path models = folder.path() / "dem";
    fs::create_directories(models);
    const std::vector<std::string> terrainFolder{"--terrain-dir", models.string()};
    struct Case {
        const char* what;
        bool installed;  // the modules in the installed tree's library folder
        std::vector<std::string> options;
        int status;
        std::string errLine;  // a line standard error holds
    };
    const Case cases[] = {
        {"a download without the module", false, {}, 1,
         "Coverage calculation failed: Network error fetching elevation tile: the download module could not be "
         "loaded: " + (bin / "kestrova-coverage-download.so").string()},
        {"installed: download and picture", true, relief, 0, ""},
        {"cached tile, no module needed", false, {}, 0, ""},
        {"a GeoTIFF without the module", false, raster, 1,
         "Couldn't write " + tif.string() + ": the GeoTIFF module could not be loaded: " +
             (bin / "kestrova-coverage-geotiff.so").string()},
        {"installed: a GeoTIFF", true, raster, 0, ""},
        {"a picture without the module", false, relief, 1,
         "Couldn't write " + png.string() + ": the drawing and GIS module could not be loaded: "},
        {"a terrain folder without the module", false, terrainFolder, 1,
         "Coverage calculation failed: the terrain module could not be loaded: " +
             (bin / "kestrova-coverage-terrain.so").string()},
        {"installed: a terrain folder", true, terrainFolder, 0, ""},
    };
    const fs::path modules = (bin / KESTROVA_MODULE_DIR_FROM_PROGRAM).lexically_normal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(modules);
        if (c.installed) {
            fs::create_directories(modules);
            for (const char* module : {"kestrova-coverage-download.so", "kestrova-coverage-files.so",
                                       "kestrova-coverage-geotiff.so", "kestrova-coverage-terrain.so"}) {
                fs::copy_file(built / module, modules / module);
            }
        }
        auto arguments = terrainOptions();
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramOutcome outcome = runProgram(arguments, folder.path(), program);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_THAT(outcome.err, HasSubstr(c.errLine));
        EXPECT_EQ(outcome.out.empty(), c.status != 0);
    }
    EXPECT_FALSE(QImage(QString::fromStdString(png.string()), "PNG").isNull());
    EXPECT_TRUE(fs::exists(tif));
    EXPECT_EQ(server.totalRequestCount(), 1);
}

TEST_F(KestrovaCoverageEndToEnd, ReliefPictureShowsTheWedgesOverTheShadedTerrainWithoutADisplay) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    struct Case {
        const char* what;
        testing::ScriptedResponse answer;
        std::string err;
        QRgb beyondTheRange;  // where no wedge reaches: relief only
    };
    const Case cases[] = {
        {"a missing cell is sea level", answer(404),
         "Terrain: 1 of 1 cell had no elevation data and was treated as sea level (N36W119)\n", qRgb(0xA8, 0xC8, 0xE0)},
        {"served terrain", answer(200, *tile), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScratchFolder scratch;
        testing::LoopbackTileServer tiles;
        tiles.script("N36/N36W119.hgt.gz", c.answer);
        const fs::path png = scratch.path() / "relief.png";
        const ProgramOutcome outcome = runProgram({"--tile-server", tiles.baseURL(), "--cache-dir",
                                                   (scratch.path() / "cache").string(), "--relief", png.string()},
                                                  scratch.path());
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        if (!c.err.empty()) {
            EXPECT_EQ(outcome.err, c.err);
        }
        EXPECT_EQ(tiles.totalRequestCount(), 1) << "the picture downloads nothing more";

        const QImage picture(QString::fromStdString(png.string()), "PNG");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.width(), 1024);
        // The area spans equal distances both ways, so Mercator rows make it about square.
        EXPECT_NEAR(picture.height(), 1024, 12);
        const int middle = picture.width() / 2;
        // The station marker in the middle, black.
        EXPECT_EQ(picture.pixel(middle, picture.height() / 2), qRgb(0, 0, 0));
        // Beyond the range, the relief alone: opaque, and over sea its plain tint.
        const QRgb corner = picture.pixel(8, 8);
        EXPECT_EQ(qAlpha(corner), 255);
        EXPECT_NE(corner, qRgb(255, 255, 255)) << "terrain is drawn, not left white";
        if (c.beyondTheRange != 0) {
            EXPECT_EQ(corner, c.beyondTheRange);
        }
        // Between the station and the edge, the wedges tint the relief: the pixel
        // differs from the same place drawn without them.
        const QRgb nearStation = picture.pixel(middle + 40, picture.height() / 2);
        EXPECT_NE(nearStation, corner);
    }
}

TEST_F(KestrovaCoverageEndToEnd, TheFilesTakeTheDirectionAskedForAndTheGeoTiffAllThreeAsBands) {
    server.script("N36/N36W119.hgt.gz", answer(200, *tile));
    const fs::path tif = folder.path() / "directions.tif";
    const fs::path csv = folder.path() / "two-way.csv";
    auto arguments = terrainOptions();
    arguments.insert(arguments.end(), {"--power-w", "25", "--rx-power-w", "2", "--direction", "two-way", "--raster",
                                       tif.string(), "--raster-bands", "all", "--csv", csv.string()});
    const ProgramOutcome outcome = runProgram(arguments, folder.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    CBStation station;
    station.powerWatts = 25.0;
    station.receiverPowerWatts = 2.0;
    const auto terrain = std::make_shared<TerrainRecorder>(std::make_shared<SRTMElevationProvider>(
        folder.path() / "cache-in-process", std::make_shared<CurlHttpClient>(), server.baseURL()));
    const DirectedCoverage directed =
        runCBDirectedCoverage(CoverageCalculator(terrain, testing::workerCount()), station.setup(), *station.siteParameters());
    const HeatMapResult expected =
        HeatMapCalculator(testing::workerCount())
            .compute(station.setup(), *station.siteParameters(),
                     heatMapInputs(station.setup(), *station.siteParameters(), 3.0), *terrain);
    EXPECT_EQ(outcome.out, *station.summaryText(directed) + "\n");
    EXPECT_THAT(outcome.out, HasSubstr("Talk-back (the other station, 2.0 W carrier, heard at this station):"));
    EXPECT_EQ(contentsOf(csv), CoverageExport::csv(directed.twoWay));
    EXPECT_NE(directed.twoWay, directed.heard) << "25 W against 2 W: the other station is the weaker end";

    GDALAllRegister();
    const std::unique_ptr<void, void (*)(void*)> dataset(GDALOpen(tif.c_str(), GA_ReadOnly),
                                                         [](void* d) { GDALClose(d); });
    ASSERT_TRUE(dataset);
    ASSERT_EQ(GDALGetRasterCount(dataset.get()), 3);
    const HeatMapGrid& grid = expected.raster.grid;
    int band = 0;
    for (const SignalDirection direction : allCases<SignalDirection>()) {
        SCOPED_TRACE(direction);
        GDALRasterBandH layer = GDALGetRasterBand(dataset.get(), ++band);
        EXPECT_EQ(std::string(GDALGetDescription(layer)), "predicted level, " + std::string(rawValue(direction)));
        std::vector<float> levels(grid.pixelCount());
        ASSERT_EQ(GDALRasterIO(layer, GF_Read, 0, 0, grid.columns, grid.rows, levels.data(), grid.columns, grid.rows,
                               GDT_Float32, 0, 0),
                  CE_None);
        const std::vector<float>& inProcess = expected.layer(direction).levelsDbm;
        for (std::size_t p = 0; p < levels.size(); ++p) {
            if (std::isnan(inProcess[p])) {
                ASSERT_TRUE(std::isnan(levels[p])) << p;
            } else {
                ASSERT_EQ(levels[p], inProcess[p]) << p;
            }
        }
    }
}

TEST_F(KestrovaCoverageEndToEnd, HeatMapFilesHoldTheSameHeatMapInProcessOnTheTilesOwnPosts) {
    server.script("N36/N36W119.hgt.gz", answer(200, *tile));
    for (const CBPredictionModel model : {CBPredictionModel::cbLineOfSight, CBPredictionModel::groundWave}) {
        SCOPED_TRACE(commandName(model));
        const int requestsBefore = server.totalRequestCount();
        const fs::path tif = folder.path() / (std::string(commandName(model)) + ".tif");
        const fs::path kmz = folder.path() / (std::string(commandName(model)) + ".kmz");
        auto arguments = terrainOptions();
        arguments.insert(arguments.end(), {"--raster", tif.string(), "--raster-kmz", kmz.string(), "--model",
                                           std::string(commandName(model))});
        const ProgramOutcome outcome = runProgram(arguments, folder.path());
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_LE(server.totalRequestCount() - requestsBefore, 1) << "one request per cell";

        // The coverage run and then the heat map over one account, as the command does.
        CBStation station;
        station.predictionModel = model;
        const auto terrain = std::make_shared<TerrainRecorder>(std::make_shared<SRTMElevationProvider>(
            folder.path() / "cache-in-process", std::make_shared<CurlHttpClient>(), server.baseURL()));
        const DirectedCoverage directed =
            runCBDirectedCoverage(CoverageCalculator(terrain, testing::workerCount()), station.setup(), *station.siteParameters());
        const HeatMapInputs inputs = heatMapInputs(station.setup(), *station.siteParameters(), 3.0);  // the tile's posts
        const HeatMapRaster expected = HeatMapCalculator(testing::workerCount())
                                           .compute(station.setup(), *station.siteParameters(), inputs, *terrain)
                                           .raster;
        EXPECT_EQ(outcome.err, terrainNotice(terrain->account()) + "\n");
        EXPECT_EQ(outcome.out, *station.summaryText(directed) + "\n");

        GDALAllRegister();
        const std::unique_ptr<void, void (*)(void*)> dataset(GDALOpen(tif.c_str(), GA_ReadOnly),
                                                             [](void* d) { GDALClose(d); });
        ASSERT_TRUE(dataset);
        const HeatMapGrid& grid = expected.grid;
        ASSERT_EQ(GDALGetRasterXSize(dataset.get()), grid.columns);
        ASSERT_EQ(GDALGetRasterYSize(dataset.get()), grid.rows);
        std::vector<float> levels(grid.pixelCount());
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(dataset.get(), 1), GF_Read, 0, 0, grid.columns, grid.rows, levels.data(),
                               grid.columns, grid.rows, GDT_Float32, 0, 0),
                  CE_None);
        std::size_t withSignal = 0;
        for (std::size_t p = 0; p < levels.size(); ++p) {
            if (std::isnan(expected.levelsDbm[p])) {
                ASSERT_TRUE(std::isnan(levels[p])) << p;
            } else {
                ASSERT_EQ(levels[p], expected.levelsDbm[p]) << p;
                ++withSignal;
            }
        }
        EXPECT_GT(withSignal, levels.size() / 20);

        VSIStatBufL entry;
        EXPECT_EQ(VSIStatL(("/vsizip/" + kmz.string() + "/doc.kml").c_str(), &entry), 0);
        EXPECT_EQ(VSIStatL(("/vsizip/" + kmz.string() + "/heatmap.png").c_str(), &entry), 0);
        EXPECT_EQ(VSIStatL(("/vsizip/" + kmz.string() + "/legend.png").c_str(), &entry), 0);
    }
}

TEST_F(KestrovaCoverageEndToEnd, ErrorsGiveOneLineAndTheirStatusAndWriteNothing) {
    server.script("N36/N36W119.hgt.gz", answer(500));
    const fs::path badProfile = folder.path() / "metric.json";
    {
        CBProfile profile = *CBStation{}.profile("CBProfile", {}, std::nullopt);
        std::string text = profile.encoded();
        text.replace(text.find("Imperial (ft, mi)"), 17, "metric");
        std::ofstream(badProfile) << text;
    }
    const std::string coordinates = "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.\n";
    const std::string numbers = "Power and range must be positive, and mount height can't be negative.\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // the whole text, or its start when it ends in ": "
    };
    const Case cases[] = {
        {{"--lat", "91"}, 2, coordinates},
        {{"--coordinates", "36.5 -118 7"}, 2, coordinates},
        {{"--power-w", "0"}, 2, numbers},
        {{"--radius-km", "-5"}, 2, numbers},
        {{"--mount-height-m", "-0.5"}, 2, numbers},
        {{"--frobnicate"}, 2, "kestrova-coverage: unknown option \"--frobnicate\" (see kestrova-coverage --help)\n"},
        {{"--units", "SI"}, 2, "kestrova-coverage: unknown value \"SI\" for --units (see kestrova-coverage --help)\n"},
        {{"--profile", badProfile.string()}, 2, "Couldn't load profile: "},
        {{"--profile", (folder.path() / "absent.json").string()}, 2, "Couldn't load profile: "},
        {{}, 1, "Coverage calculation failed: Elevation server returned HTTP 500\n"},
    };
    const fs::path geojson = folder.path() / "never.geojson";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        auto arguments = terrainOptions();
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"--geojson", geojson.string()});
        expectFailure(runProgram(arguments, folder.path()), c.status, c.err);
        EXPECT_FALSE(fs::exists(geojson));
    }
}

TEST_F(KestrovaCoverageEndToEnd, ContactCheckPrintsTheReportOfTheSameCheckInProcessAndWritesThePath) {
    server.script("N36/N36W119.hgt.gz", answer(200, *tile));
    const GeoCoordinate target{36.7, -118.1};
    const CBStation station;
    const auto inProcess = std::make_shared<SRTMElevationProvider>(
        folder.path() / "cache-in-process", std::make_shared<CurlHttpClient>(), server.baseURL());
    for (const ContactSampling sampling : {ContactSampling::fineProfile, ContactSampling::coverageSample}) {
        const bool coverageSampling = sampling == ContactSampling::coverageSample;
        SCOPED_TRACE(coverageSampling);
        const fs::path csv = folder.path() / "path.csv";
        auto arguments = terrainOptions();
        arguments.insert(arguments.end(), {"--to", "36.7, -118.1", "--path-csv", csv.string()});
        if (coverageSampling) arguments.push_back("--coverage-sampling");
        const ProgramOutcome outcome = runProgram(arguments, folder.path());
        ASSERT_EQ(outcome.status, 0) << outcome.err;

        TerrainRecorder terrain(inProcess);
        const ContactReport report = checkContact(station.setup(), *station.siteParameters(), target, terrain, sampling);
        const std::string notice = terrainNotice(terrain.account());
        EXPECT_EQ(outcome.err, notice.empty() ? "" : notice + "\n");
        EXPECT_EQ(outcome.out, contactReportText(report));
        EXPECT_THAT(outcome.out, HasSubstr(coverageSampling ? "Sampling: the coverage run's sample nearest"
                                                            : "Sampling: fine profile"));
        // The line scripts read: the level in dBm and the reading, or "blocked".
        const std::size_t start = outcome.out.find("\nPredicted level: ");
        ASSERT_NE(start, std::string::npos) << outcome.out;
        const std::string line = outcome.out.substr(start + 1, outcome.out.find('\n', start + 1) - start - 1);
        if (report.lineOfSightBlocked) {
            EXPECT_THAT(line, ::testing::StartsWith("Predicted level: blocked, "));
        } else {
            double level = 0.0;
            char reading[16] = {};
            ASSERT_EQ(std::sscanf(line.c_str(), "Predicted level: %lf dBm (%15[^,],", &level, reading), 2) << line;
            EXPECT_NEAR(level, report.levelDbm, 0.05);
            EXPECT_EQ(reading, sMeterReading(report.levelDbm));
        }

        // The path: a header and one row of five columns per profile sample.
        std::istringstream rows(contentsOf(csv));
        std::string row;
        std::getline(rows, row);
        EXPECT_EQ(row, "distance_m,ground_m,line_of_sight_m,fresnel_radius_m,clearance_ratio");
        std::vector<std::vector<std::string>> cells;
        while (std::getline(rows, row)) {
            std::vector<std::string> values;
            std::istringstream fields(row + ",");
            for (std::string value; std::getline(fields, value, ',');) values.push_back(value);
            ASSERT_EQ(values.size(), 5u) << row;
            cells.push_back(values);
        }
        ASSERT_EQ(cells.size(), report.profile.size());
        EXPECT_EQ(cells.front()[0], "0");
        EXPECT_EQ(cells.front()[4], "") << "no clearance where the zone has no width";
        EXPECT_EQ(cells.back()[4], "");
        const ContactProfilePoint& middle = report.profile[cells.size() / 2];
        const auto& middleCells = cells[cells.size() / 2];
        EXPECT_EQ(std::stod(middleCells[0]), middle.distanceMeters);
        EXPECT_EQ(std::stod(middleCells[1]), middle.groundMeters);
        EXPECT_EQ(std::stod(middleCells[2]), middle.lineOfSightMeters);
        EXPECT_EQ(std::stod(middleCells[3]), middle.fresnelRadiusMeters);
        EXPECT_EQ(std::stod(middleCells[4]), middle.clearanceRatio);
        fs::remove(csv);
    }
    EXPECT_EQ(server.requestCount("N36/N36W119.hgt.gz"), 2) << "once for the program's cache, once in process";
}

TEST_F(KestrovaCoverageEndToEnd, LongleyRiceRunAndCoverageSampleMatchTheSameInProcess) {
    server.script("N36/N36W119.hgt.gz", answer(200, *tile));
    CBStation station;
    station.predictionModel = CBPredictionModel::longleyRice;
    station.climate = CBRadioClimate::desert;
    const auto terrain = std::make_shared<TerrainRecorder>(std::make_shared<SRTMElevationProvider>(
        folder.path() / "cache-in-process", std::make_shared<CurlHttpClient>(), server.baseURL()));

    auto arguments = terrainOptions();
    arguments.insert(arguments.end(), {"--model", "itm", "--climate", "desert"});
    const ProgramOutcome run = runProgram(arguments, folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const DirectedCoverage directed =
        runCBDirectedCoverage(CoverageCalculator(terrain, testing::workerCount()), station.setup(), *station.siteParameters());
    EXPECT_EQ(run.out, *station.summaryText(directed) + "\n");
    EXPECT_THAT(run.out, HasSubstr("\nLongley\u2013Rice coverage results:\n"));

    arguments.insert(arguments.end(), {"--to", "36.7, -118.1", "--coverage-sampling"});
    const ProgramOutcome contact = runProgram(arguments, folder.path());
    ASSERT_EQ(contact.status, 0) << contact.err;
    const ContactReport report = checkContact(station.setup(), *station.siteParameters(), {36.7, -118.1}, *terrain,
                                              ContactSampling::coverageSample);
    EXPECT_EQ(contact.out, contactReportText(report));
    EXPECT_THAT(contact.out, HasSubstr("\n" + longleyRiceLine(report) + "\n"));
    EXPECT_THAT(longleyRiceLine(report), ::testing::StartsWith("Longley-Rice loss: "));
}

TEST_F(KestrovaCoverageEndToEnd, ContactCheckOverAMissingCellSaysSoOnStandardError) {
    server.script("N36/N36W119.hgt.gz", answer(200, *tile));
    // North of the station the path crosses into N37W119, which the server lacks.
    const ProgramOutcome outcome = runProgram(
        [&] {
            auto arguments = terrainOptions();
            arguments.insert(arguments.end(), {"--to", "37.05, -118.29"});
            return arguments;
        }(),
        folder.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.err, ::testing::StartsWith("Terrain: 1 of 2 cells had no elevation data and was treated as "
                                                   "sea level (N37W119)"));
    EXPECT_THAT(outcome.out, HasSubstr("Predicted level: "));
}

TEST_F(KestrovaCoverageEndToEnd, ContactCheckFaultsGiveOneLineAndTheirStatus) {
    server.script("N36/N36W119.hgt.gz", answer(500));
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // the whole text, or its start when it ends in ": "
    };
    const Case cases[] = {
        {{"--to", "36.7, -118.1"}, 1, "Contact check failed: Elevation server returned HTTP 500\n"},
        {{"--to", "36.7, -118.1", "--tile-server", unreachable},
         1,
         "Contact check failed: Network error fetching elevation tile: "},
        {{"--to", "36.578581, -118.291995"}, 2, "The contact is at the station's own location; choose a point elsewhere.\n"},
        {{"--to", "38.6, -118.3"}, 2, "The contact is 224.8 km away; a contact check reaches 200 km at most.\n"},
    };
    const fs::path csv = folder.path() / "never.csv";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        auto arguments = terrainOptions();
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"--path-csv", csv.string()});
        expectFailure(runProgram(arguments, folder.path()), c.status, c.err);
        EXPECT_FALSE(fs::exists(csv));
    }
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

namespace GeoTiff = testing::GeoTiffWriting;

// Cell N61E010 on six-arc-second posts: rolling ground between 200 and 800 m.
GeoTiff::Raster northernModel() {
    GeoTiff::Raster raster = GeoTiff::cellAsTile(61, 10, 601);
    for (int row = 0; row < 601; ++row) {
        for (int column = 0; column < 601; ++column) {
            raster.values[static_cast<std::size_t>(row * 601 + column)] =
                500.0 + 300.0 * std::sin(row / 40.0) * std::cos(column / 55.0);
        }
    }
    return raster;
}

TEST_F(KestrovaCoverageEndToEnd, NorthOf60ATerrainFolderSuppliesTheGroundAndABrokenFileInItIsNamed) {
    const fs::path models = folder.path() / "dem";
    fs::create_directories(models);
    GeoTiff::write(models / "Copernicus_DSM_COG_10_N61_00_E010_00_DEM.tif", northernModel());
    std::ofstream(models / "broken.tif") << "not a GeoTIFF";
    const fs::path tif = folder.path() / "heat.tif";
    const fs::path png = folder.path() / "relief.png";
    auto northern = terrainOptions();
    northern.insert(northern.end(), {"--coordinates", "61.5, 10.5", "--relief", png.string()});

    const ProgramOutcome without = runProgram(northern, folder.path());
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.err,
              "Terrain: 1 of 1 cell lies beyond SRTM's reach (north of 60° N or south of 56° S), where SRTM has no "
              "data, and was treated as sea level (N61E010); a terrain folder with an elevation model of the area "
              "can supply it\n");

    northern.insert(northern.end(), {"--terrain-dir", models.string(), "--raster", tif.string()});
    const ProgramOutcome with = runProgram(northern, folder.path());
    ASSERT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(server.totalRequestCount(), 0) << "SRTM has no tile to ask for";
    // The only line on standard error: the broken file, named.
    EXPECT_THAT(with.err, ::testing::StartsWith("Terrain file skipped: " + (models / "broken.tif").string() +
                                                ": GDAL cannot read it"));
    EXPECT_EQ(std::count(with.err.begin(), with.err.end(), '\n'), 1);

    // The same run in process over the model.
    CBStation station;
    station.latitudeText = "61.5";
    station.longitudeText = "10.5";
    const auto terrain = std::make_shared<LayeredElevationProvider>(
        std::vector<std::shared_ptr<TerrainSource>>{std::make_shared<GdalTerrainSource>(std::vector<fs::path>{models})},
        std::make_shared<SRTMElevationProvider>(folder.path() / "cache-in-process", std::make_shared<CurlHttpClient>(),
                                                server.baseURL()));
    const DirectedCoverage directed =
        runCBDirectedCoverage(CoverageCalculator(terrain, testing::workerCount()), station.setup(), *station.siteParameters());
    EXPECT_EQ(with.out, *station.summaryText(directed) + "\n");
    EXPECT_NE(with.out, without.out);

    // The heat map lies on the model's own posts, six arc-seconds apart.
    GDALAllRegister();
    const std::unique_ptr<void, void (*)(void*)> heat(GDALOpen(tif.c_str(), GA_ReadOnly),
                                                      [](void* d) { GDALClose(d); });
    ASSERT_TRUE(heat);
    double transform[6] = {};
    ASSERT_EQ(GDALGetGeoTransform(heat.get(), transform), CE_None);
    EXPECT_NEAR(-transform[5], 6.0 / 3600.0, 1e-12);
    // The relief is drawn from the model: no corner is the flat sea's tint.
    const QImage picture(QString::fromStdString(png.string()), "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_NE(picture.pixel(8, 8), qRgb(0xA8, 0xC8, 0xE0));
}

// A model whose posts lie farther apart than a heat map's grid can (two
// degrees north of 60° N, beyond SRTM's reach): the heat map lies on whole
// degrees, one line names the file, and the run's summary prints.
TEST_F(KestrovaCoverageEndToEnd, AModelOfPostsTooFarApartForAGridGivesTheHeatMapTheNearestSpacingAndSaysSo) {
    const fs::path models = folder.path() / "dem";
    fs::create_directories(models);
    GeoTiff::Raster coarse;
    coarse.columns = 4;
    coarse.rows = 4;
    coarse.transform = {6.0, 2.0, 0.0, 66.0, 0.0, -2.0};
    coarse.values.assign(16, 300.0);
    GeoTiff::write(models / "coarse.tif", coarse);
    const fs::path tif = folder.path() / "heat.tif";
    auto arguments = terrainOptions();
    arguments.insert(arguments.end(), {"--coordinates", "61.5, 10.5", "--terrain-dir", models.string(), "--raster",
                                       tif.string()});

    const ProgramOutcome outcome = runProgram(arguments, folder.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(outcome.out.empty()) << "the summary";
    EXPECT_EQ(outcome.err, "The terrain file " + (models / "coarse.tif").string() +
                               " has posts 7200 arc-seconds apart; the heat map lies on posts 3600 arc-seconds "
                               "apart.\n");
    GDALAllRegister();
    const std::unique_ptr<void, void (*)(void*)> heat(GDALOpen(tif.c_str(), GA_ReadOnly),
                                                      [](void* d) { GDALClose(d); });
    ASSERT_TRUE(heat);
    double transform[6] = {};
    ASSERT_EQ(GDALGetGeoTransform(heat.get(), transform), CE_None);
    EXPECT_NEAR(-transform[5], 1.0, 1e-12);
}


TEST_F(KestrovaCoverageEndToEnd, AStationOnEachBandPlanRunsOnItsFrequencyAndItsSummaryNamesIt) {
    server.script("N36/N36W119.hgt.gz", answer(200, *tile));
    struct Row {
        const char* plan;
        const char* channel;
        const char* channelLine;
    };
    const Row rows[] = {
        {"us", "9", "Channel: Channel 9 \u2014 27.065 MHz"},
        {"cept", "19", "Channel: Channel 19 \u2014 27.185 MHz"},
        {"de80", "41", "Channel: Channel 41 \u2014 26.565 MHz"},
        {"uk", "UK19", "Channel: UK 19 \u2014 27.78125 MHz"},
        {"uk", "CEPT19", "Channel: CEPT 19 \u2014 27.185 MHz"},
        {"pl", "19", "Channel: Channel 19 \u2014 27.180 MHz"},
        {"au", "11", "Channel: Channel 11 \u2014 27.085 MHz"},
    };
    const auto terrain = std::make_shared<SRTMElevationProvider>(
        folder.path() / "cache-in-process", std::make_shared<CurlHttpClient>(), server.baseURL());
    const CoverageCalculator calculator(terrain, testing::workerCount());
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.plan) + " " + row.channel);
        auto arguments = terrainOptions();
        arguments.insert(arguments.end(), {"--band-plan", row.plan, "--channel", row.channel, "--radius-km", "4"});
        const ProgramOutcome outcome = runProgram(arguments, folder.path());
        ASSERT_EQ(outcome.status, 0) << outcome.err;

        CBStation station;
        station.selectBandPlan(*fromRawValue<CBBandPlan>(row.plan));
        ASSERT_TRUE(station.selectChannel(row.channel));
        station.maxRangeKm = 4.0;
        const DirectedCoverage directed = runCBDirectedCoverage(calculator, station.setup(), *station.siteParameters());
        const CoverageResult& result = directed.heard;
        EXPECT_EQ(result.siteParameters.frequencyMHz, station.setup().channel.frequencyMHz);
        EXPECT_EQ(outcome.out, *station.summaryText(directed) + "\n");
        EXPECT_THAT(outcome.out, HasSubstr("\n" + std::string(row.channelLine) + "\n"));
    }
}

}  // namespace
}  // namespace kestrova
