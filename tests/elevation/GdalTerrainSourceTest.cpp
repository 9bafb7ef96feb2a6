#include "elevation/gdal/GdalTerrainSource.h"

#include "TerrainFileDamage.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/ElevationTile.h"
#include "elevation/LayeredElevationProvider.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/TerrainAccount.h"
#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCancelled.h"
#include "support/FakeElevationSources.h"
#include "support/GeoTiffWriting.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ogr_srs_api.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
namespace GeoTiff = testing::GeoTiffWriting;
using namespace std::chrono_literals;
using testing::ScratchFolder;

// The synthetic terrain of a cell with no ground below sea level: where SRTM
// reads such ground as 0 m, a model's own heights stay as written.
std::vector<std::uint8_t> cellAboveSeaLevel(std::int64_t lat, std::int64_t lon, std::int64_t side) {
    std::vector<std::uint8_t> bytes = testing::SyntheticTerrain::tileBytes(lat, lon, side);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[i] << 8 | bytes[i + 1]));
        if (sample < 0 && sample != ElevationTile::voidMarker) bytes[i] = bytes[i + 1] = 0;
    }
    return bytes;
}

struct Layout {
    const char* name;
    std::int64_t side;
    bool int16;
    const char* driver;
    const char* compression;
    int blockSide;
    double widthDegrees = 1.0;  // east-west: the tile's posts stretched over this width
    std::optional<double> scale = std::nullopt;
    std::optional<double> offset = std::nullopt;
    friend void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }
};

class GeographicModelTest : public ::testing::TestWithParam<Layout> {};

// The same posts as an SRTM tile, written as a GeoTIFF with the tile's voids as
// holes: wherever no hole weighs in, the height is the tile's; elsewhere the
// model has no data and says so. Posts stretched east-west are read at the same
// fractions between them, and the heat map lies on their north-south spacing.
TEST_P(GeographicModelTest, ReadsAsAnSRTMTileOnTheSamePostsWithItsVoidsAsHoles) {
    const Layout& layout = GetParam();
    const std::vector<std::uint8_t> bytes = cellAboveSeaLevel(45, 10, layout.side);
    GeoTiff::Raster raster = GeoTiff::fromTileBytes(45, 10, bytes);
    raster.int16 = layout.int16;
    raster.driver = layout.driver;
    raster.compression = layout.compression;
    raster.blockSide = layout.blockSide;
    raster.scale = layout.scale;
    raster.offset = layout.offset;
    const double step = 1.0 / static_cast<double>(layout.side - 1);
    const double width = layout.widthDegrees;
    raster.transform[0] = 10.0 - width * step / 2;
    raster.transform[1] = width * step;
    const ScratchFolder folder;
    GeoTiff::write(folder.path() / "model.tif", raster);
    const auto tile = ElevationTile::fromRawBigEndianData(45, 10, bytes);

    GdalTerrainSource source({folder.path()});
    int holes = 0;
    const auto expectTheTiles = [&](double latitude, double longitude) {
        const std::optional<double> height = source.heightAt({latitude, longitude}, {});
        const double tileLongitude = 10.0 + (longitude - 10.0) / width;
        if (tile->leansOnVoid(latitude, tileLongitude)) {
            EXPECT_EQ(height, std::nullopt) << latitude << ", " << longitude;
            ++holes;
        } else {
            ASSERT_TRUE(height.has_value()) << latitude << ", " << longitude;
            EXPECT_NEAR(*height, tile->interpolatedElevation(latitude, tileLongitude), 1e-6)
                << latitude << ", " << longitude;
        }
    };
    for (double latitude = 45.0; latitude <= 46.0; latitude += 0.00731) {
        for (double longitude = 10.0; longitude <= 10.0 + width; longitude += 0.00913 * width) {
            expectTheTiles(latitude, longitude);
        }
    }
    // Between the last post of a block of 512 and the first of the next, each way and both.
    for (const double row : {300.4, 511.5, 1023.25}) {
        for (const double column : {200.6, 511.75, 1023.5}) {
            if (row < static_cast<double>(layout.side - 1) && column < static_cast<double>(layout.side - 1)) {
                expectTheTiles(46.0 - row * step, 10.0 + column * width * step);
            }
        }
    }
    if (layout.side > 1000) {
        EXPECT_GT(holes, 0);
    }
    EXPECT_EQ(source.heightAt({46.2, 10.5}, {}), std::nullopt);
    const std::optional<TerrainPostSpacing> spacing = source.postSpacing({45.5, 10.5}, {});
    ASSERT_TRUE(spacing.has_value());
    EXPECT_NEAR(spacing->arcSeconds, 3600.0 / static_cast<double>(layout.side - 1), 1e-9);
    EXPECT_EQ(spacing->file, folder.path() / "model.tif");
    EXPECT_TRUE(source.warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, GeographicModelTest,
                         ::testing::Values(Layout{"Int16Strips", 121, true, "GTiff", "NONE", 0},
                                           Layout{"Float32CogInManyBlocks", 1201, false, "COG", "DEFLATE", 256},
                                           Layout{"TwiceAsWideAsTall", 121, false, "GTiff", "NONE", 0, 2.0},
                                           Layout{"Int16InHalfMetresAboveADatum", 121, true, "GTiff", "NONE", 0, 1.0,
                                                  0.5, 1000.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// UTM zone 32 north, EPSG:32632, 2.6° of grid convergence where the model lies.
constexpr int utm32 = 32632;
constexpr double firstEasting = 660000.0;
constexpr double firstNorthing = 6780000.0;
constexpr double pixelMeters = 100.0;

double planeHeight(double easting, double northing) {
    return 300.0 + 0.02 * (easting - firstEasting) - 0.01 * (northing - firstNorthing);
}

// Latitude and longitude of a UTM position.
GeoCoordinate geographicOf(double easting, double northing) {
    OGRSpatialReferenceH utm = OSRNewSpatialReference(nullptr);
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(utm, utm32);
    OSRImportFromEPSG(wgs84, 4326);
    OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformationH transform = OCTNewCoordinateTransformation(utm, wgs84);
    double x = easting;
    double y = northing;
    OCTTransform(transform, 1, &x, &y, nullptr);
    OCTDestroyCoordinateTransformation(transform);
    OSRDestroySpatialReference(utm);
    OSRDestroySpatialReference(wgs84);
    return {y, x};
}

TEST(ProjectedModelTest, IsReadInLatitudeAndLongitudeWithItsHoles) {
    // 120 × 120 pixels of 100 m on a tilted plane, with a hole of 10 × 10 pixels.
    GeoTiff::Raster raster;
    raster.columns = 120;
    raster.rows = 120;
    raster.epsg = utm32;
    raster.transform = {firstEasting, pixelMeters, 0.0, firstNorthing, 0.0, -pixelMeters};
    raster.noData = -9999.0;
    for (int row = 0; row < 120; ++row) {
        for (int column = 0; column < 120; ++column) {
            const bool hole = row >= 40 && row < 50 && column >= 40 && column < 50;
            raster.values.push_back(hole ? -9999.0
                                         : planeHeight(firstEasting + (column + 0.5) * pixelMeters,
                                                       firstNorthing - (row + 0.5) * pixelMeters));
        }
    }
    const ScratchFolder folder;
    GeoTiff::write(folder.path() / "utm.tif", raster);
    GdalTerrainSource source({folder.path()});
    ASSERT_EQ(source.index().files.size(), 1u);
    EXPECT_TRUE(source.index().files[0].warped);

    // Positions two pixels or more from the hole and the edges read the plane, to
    // within what an eighth of a pixel (how closely GDAL's warper places its
    // posts) makes of its slope.
    const double tolerance = 0.125 * pixelMeters * std::hypot(0.02, 0.01);
    for (double column = 2.0; column <= 118.0; column += 3.7) {
        for (double row = 2.0; row <= 118.0; row += 4.1) {
            if (column > 37.0 && column < 53.0 && row > 37.0 && row < 53.0) continue;
            const double easting = firstEasting + column * pixelMeters;
            const double northing = firstNorthing - row * pixelMeters;
            const std::optional<double> height = source.heightAt(geographicOf(easting, northing), {});
            ASSERT_TRUE(height.has_value()) << row << ", " << column;
            EXPECT_NEAR(*height, planeHeight(easting, northing), tolerance) << row << ", " << column;
        }
    }
    const auto at = [&](double column, double row) {
        const GeoCoordinate place = geographicOf(firstEasting + column * pixelMeters, firstNorthing - row * pixelMeters);
        return source.heightAt(place, {});
    };
    EXPECT_EQ(at(45.0, 45.0), std::nullopt);   // in the hole
    EXPECT_EQ(at(-3.0, 60.0), std::nullopt);   // west of the model
    EXPECT_EQ(at(60.0, 123.0), std::nullopt);  // south of it
}

std::vector<std::uint8_t> flatTile(std::int16_t meters) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 25; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(meters) >> 8));
        bytes.push_back(static_cast<std::uint8_t>(meters & 0xFF));
    }
    return bytes;
}

// A model of one height over a box of cell N45E010, with a hole.
GeoTiff::Raster flatModel(double meters, double west, double east, double holeWest, double holeEast) {
    GeoTiff::Raster raster = GeoTiff::cellAsTile(45, 10, 101);
    raster.noData = -1.0;
    for (int row = 0; row < 101; ++row) {
        for (int column = 0; column < 101; ++column) {
            const double longitude = 10.0 + column * 0.01;
            const bool hole = longitude >= holeWest && longitude <= holeEast && row >= 40 && row <= 60;
            raster.values[static_cast<std::size_t>(row * 101 + column)] =
                longitude < west || longitude > east ? -1.0 : hole ? -1.0 : meters;
        }
    }
    return raster;
}

TEST(TerrainOrderTest, AHoleFallsThroughToTheNextModelThenToSRTMAndSoDoesAPointOutsideEveryModel) {
    const ScratchFolder first;
    const ScratchFolder second;
    const ScratchFolder cache;
    GeoTiff::write(first.path() / "a.tif", flatModel(100.0, 10.0, 10.5, 10.2, 10.3));
    GeoTiff::write(second.path() / "b.tif", flatModel(200.0, 10.0, 11.0, 10.25, 10.6));
    testing::LoopbackTileServer server;
    server.script("N45/N45E010.hgt.gz", testing::ScriptedResponse::body200(testing::GzipWriting::gzip(flatTile(77))));
    server.script("N46/N46E010.hgt.gz", testing::ScriptedResponse::body200(testing::GzipWriting::gzip(flatTile(55))));
    const auto srtm = std::make_shared<SRTMElevationProvider>(
        cache.path(), std::make_shared<CurlHttpClient>(CurlHttpSettings{5s, 10s}), server.baseURL());
    const auto models = std::make_shared<GdalTerrainSource>(std::vector<fs::path>{first.path(), second.path()});
    const auto terrain = std::make_shared<TerrainRecorder>(
        std::make_shared<LayeredElevationProvider>(std::vector<std::shared_ptr<TerrainSource>>{models}, srtm));

    struct Case {
        const char* where;
        GeoCoordinate at;
        double meters;
    };
    const Case cases[] = {
        {"the first model", {45.5, 10.1}, 100.0},
        {"its hole, where the second has data", {45.5, 10.22}, 200.0},
        {"beyond the first, in the second", {45.5, 10.8}, 200.0},
        {"both holes", {45.5, 10.28}, 77.0},
        {"the second's hole", {45.5, 10.55}, 77.0},
        {"outside every model", {46.5, 10.5}, 55.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(terrain->elevationMeters(c.at), c.meters, 1e-9) << c.where;
    EXPECT_EQ(server.totalRequestCount(), 2);
    EXPECT_EQ(terrain->account(), (TerrainAccount{2, {}, 0, {}, {}}));
}

// A model's heights that no ground has, as an undeclared Float32 no-data value
// (-3.4e38) or damage leaves them, are holes: the next model answers there, as
// under a declared no-data value, and one line naming the file counts them.
TEST(ImplausibleHeightTest, HeightsNoGroundHasAreHolesTheNextModelFillsAndALineCountsThem) {
    const struct {
        double written;
        std::optional<double> read;  // none: the next model's 77 m
    } cases[] = {
        {-3.4028234663852886e38, std::nullopt},
        {-501.0, std::nullopt},
        {-500.0, -500.0},
        {0.0, 0.0},
        {9000.0, 9000.0},
        {9000.5, std::nullopt},
        {1e30, std::nullopt},
    };
    constexpr int side = 15;
    constexpr int caseCount = static_cast<int>(std::size(cases));
    // Column 2c of the first model holds case c; the others, 100 m, so that a
    // place on a case's post reads that post alone.
    GeoTiff::Raster patched = GeoTiff::cellAsTile(45, 10, side);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            patched.values[static_cast<std::size_t>(row * side + column)] =
                column % 2 == 0 && column / 2 < caseCount ? cases[column / 2].written : 100.0;
        }
    }
    GeoTiff::Raster flat = GeoTiff::cellAsTile(45, 10, side);
    flat.values.assign(flat.values.size(), 77.0);
    const ScratchFolder first;
    const ScratchFolder second;
    GeoTiff::write(first.path() / "patched.tif", patched);
    GeoTiff::write(second.path() / "flat.tif", flat);
    const auto models = std::make_shared<GdalTerrainSource>(std::vector<fs::path>{first.path(), second.path()});

    const double step = 1.0 / (side - 1);
    for (int c = 0; c < caseCount; ++c) {
        for (const int row : {0, 6, side - 1}) {
            const GeoCoordinate post{46.0 - row * step, 10.0 + 2 * c * step};
            EXPECT_NEAR(models->heightAt(post, {}).value_or(-1e9), cases[c].read.value_or(77.0), 1e-9)
                << cases[c].written << " at row " << row;
        }
    }
    const std::string line =
        "Terrain file " + (first.path() / "patched.tif").string() + ": 60 heights outside -500 to 9000 m read as holes";
    EXPECT_EQ(models->warnings(), std::vector<std::string>{line});

    // The run's terrain notice tells it, as it tells SRTM's voids.
    const auto terrain = std::make_shared<TerrainRecorder>(std::make_shared<LayeredElevationProvider>(
        std::vector<std::shared_ptr<TerrainSource>>{models}, std::make_shared<testing::FlatElevation>(5.0)));
    EXPECT_NEAR(terrain->elevationMeters({45.5, 10.0}), 77.0, 1e-9);
    EXPECT_THAT(terrainNotice(terrain->account()), ::testing::HasSubstr(line));
}

TEST(DamagedModelTest, ACorruptOrCutShortFileIsSkippedWithOneLineNamingItAndTheRestAnswers) {
    const ScratchFolder folder;
    GeoTiff::Raster good = GeoTiff::cellAsTile(61, 10, 11);
    good.values.assign(good.values.size(), 100.0);
    GeoTiff::write(folder.path() / "good.tif", good);
    {
        std::ofstream(folder.path() / "broken.tif") << std::string(3000, '\x13');
    }
    testing::writeCutShortModel(folder.path() / "cut.tif", 61, 11);
    testing::writeDamagedModel(folder.path() / "damaged.tif", 62, 10);

    GdalTerrainSource source({folder.path()});
    EXPECT_NEAR(source.heightAt({61.5, 10.5}, {}).value_or(-1.0), 100.0, 1e-9);
    EXPECT_EQ(source.heightAt({61.5, 11.5}, {}), std::nullopt);  // the cut-short file's cell
    // The damaged file opens; its last block fails to read, and the file is set aside.
    EXPECT_EQ(source.heightAt({62.1, 10.95}, {}), std::nullopt);
    EXPECT_EQ(source.heightAt({62.95, 10.05}, {}), std::nullopt);

    const std::vector<std::string> warnings = source.warnings();
    ASSERT_EQ(warnings.size(), 3u) << ::testing::PrintToString(warnings);
    const std::string prefix = "Terrain file skipped: " + folder.path().string() + "/";
    EXPECT_THAT(warnings[0], ::testing::StartsWith(prefix + "broken.tif: GDAL cannot read it"));
    EXPECT_THAT(warnings[1], ::testing::StartsWith(prefix + "cut.tif: it is cut short"));
    EXPECT_THAT(warnings[2], ::testing::StartsWith(prefix + "damaged.tif: its data cannot be read"));
    for (const std::string& warning : warnings) EXPECT_THAT(warning, ::testing::Not(::testing::HasSubstr("\n")));
}

TEST(GdalTerrainSourceStopTest, AStoppedCallerGivesUpAndTheNextOneIndexes) {
    const ScratchFolder folder;
    GeoTiff::Raster model = GeoTiff::cellAsTile(61, 10, 11);
    model.values.assign(model.values.size(), 321.0);
    GeoTiff::write(folder.path() / "model.tif", model);
    GdalTerrainSource source({folder.path()});
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(source.heightAt({61.5, 10.5}, stop.get_token()), CoverageCancelled);
    EXPECT_NEAR(source.heightAt({61.5, 10.5}, {}).value_or(-1.0), 321.0, 1e-9);
}

TEST(GdalTerrainSourceConcurrencyTest, ThreadsOverMoreBlocksThanTheBudgetHoldsReadTheWrittenHeights) {
    const ScratchFolder folder;
    const std::vector<std::uint8_t> bytes = cellAboveSeaLevel(45, 10, 1201);
    GeoTiff::Raster raster = GeoTiff::fromTileBytes(45, 10, bytes);
    raster.blockSide = 256;
    GeoTiff::write(folder.path() / "model.tif", raster);
    std::vector<GeoCoordinate> points;
    for (int i = 0; i < 240; ++i) points.push_back({45.0 + 0.9973 * std::fmod(i * 0.618, 1.0), 10.0 + (i % 17) / 16.5});
    std::vector<std::optional<double>> expected;
    {
        GdalTerrainSource alone({folder.path()});
        for (const GeoCoordinate& at : points) expected.push_back(alone.heightAt(at, {}));
    }
    // Room for one block of 512 × 512 heights: nine blocks take turns, and a place
    // between blocks holds up to four at once.
    GdalTerrainSource shared({folder.path()}, 1'100'000);
    std::vector<std::jthread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t k = 0; k < points.size(); ++k) {
                const std::size_t i = (k * 7 + static_cast<std::size_t>(t) * 31) % points.size();
                if (shared.heightAt(points[i], {}) != expected[i]) ++mismatches;
            }
        });
    }
    threads.clear();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_TRUE(shared.warnings().empty());
}

}  // namespace
}  // namespace kestrova
