#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "heatmap/NetworkCalculator.h"
#include "session/CBStation.h"
#include "support/GeoTiffWriting.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "support/TextFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cpl_vsi.h>
#include <gdal.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
using testing::contentsOf;
using testing::linesOf;
using testing::writeText;
namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// A program started with its standard input read from a file (or /dev/null) and
// its output and errors going to files of `folder`.
class Child {
public:
    Child(Arguments arguments, const fs::path& folder, const fs::path& input = "/dev/null")
        : outFile_(folder / "stdout.txt"), errFile_(folder / "stderr.txt") {
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            const int in = open(input.c_str(), O_RDONLY);
            const int out = open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
            // Ctrl+C as a terminal would send it, whatever the test runner ignores.
            signal(SIGINT, SIG_DFL);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void interrupt() const { kill(pid_, SIGINT); }

    // The exit status, or -1 when the program did not exit by itself.
    int wait() {
        int status = 0;
        waited_ = true;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) return WEXITSTATUS(status);
        return -1;
    }
    std::string out() const { return contentsOf(outFile_); }
    std::string err() const { return contentsOf(errFile_); }

private:
    fs::path outFile_, errFile_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

// Where a program is on the PATH, or empty.
fs::path onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / program;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

class KestrovaCoverageBatchEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tile = new std::vector<std::uint8_t>(
            testing::GzipWriting::gzip(testing::SyntheticTerrain::tileBytes(36, -119, 1201)));
    }
    static void TearDownTestSuite() {
        delete tile;
        tile = nullptr;
    }

    Arguments program(const Arguments& arguments) const {
        Arguments all{KESTROVA_COVERAGE_PROGRAM};
        all.insert(all.end(), arguments.begin(), arguments.end());
        all.insert(all.end(), {"--tile-server", server.baseURL(), "--cache-dir", (folder.path() / "cache").string()});
        return all;
    }

    static std::vector<std::uint8_t>* tile;
    testing::LoopbackTileServer server;
    testing::ScratchFolder folder;
};

std::vector<std::uint8_t>* KestrovaCoverageBatchEndToEnd::tile = nullptr;

TEST_F(KestrovaCoverageBatchEndToEnd, CtrlCEndsTheBatchWithTheFinishedStationsWholeAndNothingHalfWritten) {
    // Six stations over a served cell, then four over a cell whose download never comes.
    server.script("N36/N36W119.hgt.gz", testing::ScriptedResponse::body200(*tile));
    server.script("N37/N37W119.hgt.gz",
                  testing::ScriptedResponse::body200(*tile, testing::ScriptedResponse::BodyFault::waitForGate));
    std::string stations = "name,lat,lon\n";
    for (int i = 0; i < 6; ++i) stations += "served " + std::to_string(i) + ",36." + std::to_string(3 + i) + ",-118.5\n";
    for (int i = 0; i < 4; ++i) stations += "held " + std::to_string(i) + ",37.5,-118." + std::to_string(2 + i) + "\n";
    writeText(folder.path() / "stations.csv", stations);
    const fs::path atlas = folder.path() / "atlas";

    Child batch(program({"--batch", (folder.path() / "stations.csv").string(), "--out", atlas.string(), "--geojson",
                         "--jobs", "2"}),
                folder.path());
    // Until the served stations are done and the held cell is asked for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto servedDone = [&] {
        for (int i = 0; i < 6; ++i) {
            if (!fs::exists(atlas / ("served_" + std::to_string(i) + ".txt"))) return false;
        }
        return true;
    };
    while ((!servedDone() || server.requestCount("N37/N37W119.hgt.gz") == 0) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(servedDone()) << batch.err();
    batch.interrupt();
    const auto interrupted = std::chrono::steady_clock::now();
    EXPECT_EQ(batch.wait(), 130);
    EXPECT_LT(std::chrono::steady_clock::now() - interrupted, std::chrono::seconds(10)) << "the held download is dropped";
    // The synthetic cell has voids, which every served station reads.
    EXPECT_EQ(batch.err(), "6 of 10 stations have a notice on made-up terrain or the heat map's grid in the terrain "
                           "column of " + (atlas / "atlas.csv").string() + "\n"
                           "Stopped: the stations not finished are listed as not run\n");
    EXPECT_EQ(batch.out(), "6 of 10 stations done, 0 failed, 4 not run: " + (atlas / "atlas.csv").string() + "\n");

    const auto table = linesOf(contentsOf(atlas / "atlas.csv"));
    ASSERT_EQ(table.size(), 11u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(table[1 + i]);
        EXPECT_THAT(table[1 + i], ::testing::StartsWith("served " + std::to_string(i) + ",36."));
        EXPECT_THAT(table[1 + i], ::testing::Not(HasSubstr(",,,")));
        EXPECT_THAT(table[1 + i], ::testing::EndsWith("were read as 0 m,"));
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table[7 + i], "held " + std::to_string(i) + ",,,,,,,,,,not run: the batch was stopped");
    }

    // The finished stations' files are those of their single runs, and nothing else is there.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(atlas)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    Arguments expected{"atlas.csv"};
    for (int i = 0; i < 6; ++i) {
        expected.push_back("served_" + std::to_string(i) + ".geojson");
        expected.push_back("served_" + std::to_string(i) + ".txt");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected) << "no temporary or partial files";
    for (int i : {0, 5}) {
        const std::string stem = "served_" + std::to_string(i);
        const fs::path geojson = folder.path() / (stem + "-alone.geojson");
        Child single(program({"--lat", "36." + std::to_string(3 + i), "--lon", "-118.5", "--geojson", geojson.string()}),
                     folder.path());
        ASSERT_EQ(single.wait(), 0) << single.err();
        EXPECT_EQ(contentsOf(atlas / (stem + ".txt")), single.out()) << stem;
        EXPECT_EQ(contentsOf(atlas / (stem + ".geojson")), contentsOf(geojson)) << stem;
    }
}

TEST_F(KestrovaCoverageBatchEndToEnd, ANetworkMapsItsStationsOnOneGridAndNamesTheOneThatFails) {
    server.script("N36/N36W119.hgt.gz", testing::ScriptedResponse::body200(*tile));
    writeText(folder.path() / "stations.csv",
              "name,lat,lon,radius_km,power_w\nWest,36.5,-118.5,5,4\nBroken,36.5,-118.46,0,4\nEast,36.5,-118.42,5,25\n");
    const fs::path out = folder.path() / "net";
    Child network(program({"--network", (folder.path() / "stations.csv").string(), "--out", out.string(),
                           "--direction", "two-way"}),
                  folder.path());
    EXPECT_EQ(network.wait(), 1) << network.err();
    EXPECT_THAT(network.err(), ::testing::StartsWith("Line 3 \"Broken\": Power and range must be positive, and mount "
                                                     "height can't be negative.\n"));
    EXPECT_EQ(network.out(), "2 of 3 stations mapped, 1 failed: " + (out / "network.tif").string() + "\n");
    EXPECT_EQ(server.requestCount("N36/N36W119.hgt.gz"), 1) << "each tile asked for once";

    // The same network in process, over the same tile on its own posts.
    const auto terrain = std::make_shared<SRTMElevationProvider>(folder.path() / "cache-in-process",
                                                                 std::make_shared<CurlHttpClient>(), server.baseURL());
    std::vector<NetworkStation> stations;
    for (const auto& [number, longitude, watts] : {std::tuple{1, "-118.5", 4.0}, std::tuple{3, "-118.42", 25.0}}) {
        CBStation station;
        station.latitudeText = "36.5";
        station.longitudeText = longitude;
        station.maxRangeKm = 5.0;
        station.powerWatts = watts;
        const SiteParameters site = *station.siteParameters();
        stations.push_back({number, station.setup(), site, heatMapInputs(station.setup(), site, 3.0)});
    }
    const NetworkResult expected =
        computeNetwork(HeatMapCalculator(1), stations, SignalDirection::twoWay, *terrain);
    ASSERT_TRUE(expected.map.has_value());
    const HeatMapGrid& grid = expected.map->grid;

    GDALAllRegister();
    const std::unique_ptr<void, void (*)(void*)> dataset(GDALOpen((out / "network.tif").c_str(), GA_ReadOnly),
                                                         [](void* d) { GDALClose(d); });
    ASSERT_TRUE(dataset);
    ASSERT_EQ(GDALGetRasterCount(dataset.get()), 2);
    ASSERT_EQ(GDALGetRasterXSize(dataset.get()), grid.columns);
    ASSERT_EQ(GDALGetRasterYSize(dataset.get()), grid.rows);
    EXPECT_STREQ(GDALGetMetadataItem(dataset.get(), "KESTROVA_STATION_1", nullptr), "West");
    EXPECT_STREQ(GDALGetMetadataItem(dataset.get(), "KESTROVA_STATION_3", nullptr), "East");
    EXPECT_EQ(GDALGetMetadataItem(dataset.get(), "KESTROVA_STATION_2", nullptr), nullptr) << "the one left out";
    std::vector<float> levels(grid.pixelCount()), numbers(grid.pixelCount());
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(dataset.get(), 1), GF_Read, 0, 0, grid.columns, grid.rows, levels.data(),
                           grid.columns, grid.rows, GDT_Float32, 0, 0),
              CE_None);
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(dataset.get(), 2), GF_Read, 0, 0, grid.columns, grid.rows, numbers.data(),
                           grid.columns, grid.rows, GDT_Float32, 0, 0),
              CE_None);
    int served[4] = {0, 0, 0, 0};
    for (std::size_t p = 0; p < levels.size(); ++p) {
        const float level = expected.map->levelsDbm[p];
        ASSERT_EQ(std::isnan(levels[p]), std::isnan(level)) << p;
        if (!std::isnan(level)) ASSERT_EQ(levels[p], level) << p;
        ASSERT_EQ(numbers[p], static_cast<float>(expected.map->stations[p])) << p;
        ++served[expected.map->stations[p]];
    }
    EXPECT_GT(served[1], 1000);
    EXPECT_GT(served[3], 1000);
    EXPECT_EQ(served[2], 0);

    VSIStatBufL entry;
    for (const char* part : {"doc.kml", "network.png", "legend.png"}) {
        EXPECT_EQ(VSIStatL(("/vsizip/" + (out / "network.kmz").string() + "/" + part).c_str(), &entry), 0) << part;
    }
    const auto table = linesOf(contentsOf(out / "network.csv"));
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0], "number,name,lat,lon,strong_area_km2,good_area_km2,marginal_area_km2,unreached_area_km2,error");
    EXPECT_THAT(table[1], ::testing::StartsWith("1,West,36.500000,-118.500000,"));
    EXPECT_EQ(table[2], "2,Broken,36.500000,-118.460000,,,,,\"Power and range must be positive, and mount height "
                        "can't be negative.\"");
    EXPECT_THAT(table[3], ::testing::StartsWith("3,East,36.500000,-118.420000,"));
    EXPECT_THAT(table[4], ::testing::StartsWith("0,no station,,,,,,"));
}

// A batch reads the terrain folders as a single run does (through the terrain
// module), and its stations draw their KMZ legends on their own threads.
TEST_F(KestrovaCoverageBatchEndToEnd, ATerrainFolderSuppliesEveryStationsGroundAsInItsSingleRun) {
    const fs::path models = folder.path() / "dem";
    fs::create_directories(models);
    testing::GeoTiffWriting::Raster model = testing::GeoTiffWriting::cellAsTile(61, 10, 601);
    for (int row = 0; row < 601; ++row) {
        for (int column = 0; column < 601; ++column) {
            model.values[static_cast<std::size_t>(row * 601 + column)] =
                500.0 + 300.0 * std::sin(row / 40.0) * std::cos(column / 55.0);
        }
    }
    testing::GeoTiffWriting::write(models / "N61E010.tif", model);
    writeText(folder.path() / "stations.csv", "name,lat,lon\nValley,61.4,10.4\nRidge,61.6,10.6\n");
    const fs::path atlas = folder.path() / "atlas";

    Child batch(program({"--batch", (folder.path() / "stations.csv").string(), "--out", atlas.string(),
                         "--terrain-dir", models.string(), "--raster-kmz", "--jobs", "2"}),
                folder.path());
    ASSERT_EQ(batch.wait(), 0) << batch.err();
    EXPECT_EQ(batch.err(), "") << "no made-up terrain";
    EXPECT_EQ(server.totalRequestCount(), 0) << "SRTM has no tile to ask for";
    for (const char* name : {"Valley", "Ridge"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(fs::file_size(atlas / (std::string(name) + ".kmz")), 0u);
        const fs::path kmz = folder.path() / (std::string(name) + "-alone.kmz");
        Child single(program({"--coordinates", name == std::string("Valley") ? "61.4, 10.4" : "61.6, 10.6",
                              "--terrain-dir", models.string(), "--raster-kmz", kmz.string()}),
                     folder.path());
        ASSERT_EQ(single.wait(), 0) << single.err();
        EXPECT_EQ(contentsOf(atlas / (std::string(name) + ".txt")), single.out());
        EXPECT_EQ(contentsOf(atlas / (std::string(name) + ".kmz")), contentsOf(kmz));
    }
}

TEST_F(KestrovaCoverageBatchEndToEnd, GnuParallelSplitsTheBatchIntoJobsWhoseTablesMergeToTheOneProcessTable) {
    const fs::path parallel = onPath("parallel");
    if (parallel.empty()) {
        GTEST_SKIP() << "GNU parallel is not installed (Debian package \"parallel\"; scripts/install-deps installs it)";
    }
    server.script("N36/N36W119.hgt.gz", testing::ScriptedResponse::body200(*tile));
    std::string stations = "name,lat,lon,power_w,antenna\n";
    for (int i = 0; i < 7; ++i) {
        stations += "\"Club, " + std::to_string(i) + "\",36." + std::to_string(2 + i) + ",-118." + std::to_string(7 - i) +
                    "," + std::to_string(2 + i) + "," + (i == 3 ? "no-such-antenna" : "") + "\n";
    }
    const fs::path stationsFile = folder.path() / "stations.csv";
    writeText(stationsFile, stations);

    // One process, and GNU parallel's jobs of four rows each, the header given to both.
    Child one(program({"--batch", stationsFile.string(), "--out", (folder.path() / "one").string(), "--jobs", "2"}),
              folder.path());
    ASSERT_EQ(one.wait(), 1) << one.err();
    Arguments split{parallel.string(), "--will-cite", "--pipe", "--header", ":", "-N", "4", "-j", "2"};
    for (const std::string& argument :
         program({"--batch", "-", "--out", (folder.path() / "split" / "{#}").string(), "--jobs", "1"})) {
        split.push_back(argument);
    }
    Child jobs(split, folder.path(), stationsFile);
    EXPECT_EQ(jobs.wait(), 1) << "one job had the failing row: " << jobs.err();
    EXPECT_THAT(jobs.err(), HasSubstr("Line 5 \"Club, 3\": unknown antenna \"no-such-antenna\" for --antenna\n"));

    const std::string table = contentsOf(folder.path() / "one" / "atlas.csv");
    const std::string first = contentsOf(folder.path() / "split" / "1" / "atlas.csv");
    const std::string second = contentsOf(folder.path() / "split" / "2" / "atlas.csv");
    EXPECT_FALSE(fs::exists(folder.path() / "split" / "3"));
    // The first job's table, then the second's without its header.
    EXPECT_EQ(first + second.substr(second.find('\n') + 1), table);
    EXPECT_EQ(linesOf(table).size(), 8u);
    EXPECT_THAT(table, HasSubstr("\n\"Club, 3\",,,,,,,,,,\"unknown antenna"));
    EXPECT_EQ(server.requestCount("N36/N36W119.hgt.gz"), 1) << "the jobs read the tile the first run cached";
}

}  // namespace
}  // namespace kestrova
