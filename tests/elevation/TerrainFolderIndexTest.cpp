#include "elevation/gdal/TerrainFolderIndex.h"

#include "engine/CoverageCancelled.h"
#include "support/GeoTiffWriting.h"
#include "support/ScratchFolder.h"
#include "TerrainFileDamage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
namespace GeoTiff = testing::GeoTiffWriting;
using ::testing::HasSubstr;
using testing::ScratchFolder;

void writeCell(const fs::path& file, std::int64_t lat, std::int64_t lon) {
    fs::create_directories(file.parent_path());
    GeoTiff::write(file, GeoTiff::cellAsTile(lat, lon, 11));
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::vector<fs::path> pathsOf(const TerrainFolderIndex& index) {
    std::vector<fs::path> paths;
    for (const TerrainFile& file : index.files) paths.push_back(file.path);
    return paths;
}

TEST(TerrainFolderIndexTest, ListsTheModelsInFolderOrderAndPassesOverWhatIsPlainlyNoModel) {
    const ScratchFolder first;
    const ScratchFolder second;
    writeCell(first.path() / "z.tif", 61, 10);
    writeCell(first.path() / "sub" / "y.tif", 62, 10);
    writeCell(second.path() / "x.tif", 61, 11);
    writeCell(first.path() / ".hidden" / "w.tif", 63, 10);
    writeCell(first.path() / ".v.tif", 63, 11);
    writeText(first.path() / "README.txt", "Copernicus DEM tiles");
    writeText(first.path() / "z.prj", "not even WKT");
    writeText(first.path() / "photo.png", "not a picture");

    const TerrainFolderIndex index = indexTerrainFolders({first.path(), second.path(), first.path()});
    EXPECT_EQ(pathsOf(index),
              (std::vector<fs::path>{first.path() / "sub" / "y.tif", first.path() / "z.tif", second.path() / "x.tif"}));
    EXPECT_EQ(index.warnings, std::vector<std::string>{});
}

TEST(TerrainFolderIndexTest, WarnsInOneLineNamingEachFolderOrFileItCannotUse) {
    const ScratchFolder folder;
    const fs::path missing = folder.path() / "no such folder";
    writeCell(folder.path() / "good.tif", 61, 10);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"corrupt.tif", [](const fs::path& f) { writeText(f, std::string(4000, '\x5a')); }, "GDAL cannot read it"},
        {"empty.hgt", [](const fs::path& f) { writeText(f, ""); }, "GDAL cannot read it"},
        {"truncated.tif", [](const fs::path& f) { testing::writeCutShortModel(f, 61, 11); },
         "it is cut short (its data reach past the end of the file)"},
        {"rgb.tif",
         [](const fs::path& f) {
             GeoTiff::Raster raster = GeoTiff::cellAsTile(62, 10, 11);
             raster.bands = 3;
             GeoTiff::write(f, raster);
         },
         "it has 3 bands; an elevation model has one"},
        {"heat.tif",
         [](const fs::path& f) {
             GeoTiff::Raster raster = GeoTiff::cellAsTile(62, 11, 11);
             raster.unit = "dBm";
             GeoTiff::write(f, raster);
         },
         "its values are in dBm, not a length"},
        {"nocrs.tif",
         [](const fs::path& f) {
             GeoTiff::Raster raster = GeoTiff::cellAsTile(63, 10, 11);
             raster.epsg.reset();
             GeoTiff::write(f, raster);
         },
         "it has no coordinate reference system"},
    };
    for (const Case& c : cases) c.make(folder.path() / c.name);

    const TerrainFolderIndex index = indexTerrainFolders({folder.path(), missing});
    EXPECT_EQ(pathsOf(index), std::vector<fs::path>{folder.path() / "good.tif"});
    std::vector<std::string> expected;
    for (const char* name : {"corrupt.tif", "empty.hgt", "heat.tif", "nocrs.tif", "rgb.tif", "truncated.tif"}) {
        const Case& c =
            *std::find_if(std::begin(cases), std::end(cases), [&](const Case& k) { return k.name == std::string(name); });
        expected.push_back("Terrain file skipped: " + (folder.path() / c.name).string() + ": " + c.reason);
    }
    expected.push_back("Terrain folder not found: " + missing.string());
    ASSERT_EQ(index.warnings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // GDAL's own words may follow the reason, on the same line.
        EXPECT_THAT(index.warnings[i], ::testing::StartsWith(expected[i]));
        EXPECT_THAT(index.warnings[i], ::testing::Not(HasSubstr("\n")));
    }
}

TEST(TerrainFolderIndexTest, AStopEndsTheLookThrough) {
    const ScratchFolder folder;
    writeCell(folder.path() / "a.tif", 61, 10);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(indexTerrainFolders({folder.path()}, stop.get_token()), CoverageCancelled);
}

TEST(MetersPerUnitTest, KnowsTheLengthsModelsComeIn) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"", 1.0},        {"m", 1.0},           {"metre", 1.0},           {"Meters", 1.0},
        {"ft", 0.3048},   {"foot", 0.3048},     {"US survey foot", 1200.0 / 3937.0},
        {"cm", 0.01},     {"dBm", std::nullopt}, {"degrees", std::nullopt},
    };
    for (const auto& [unit, meters] : cases) EXPECT_EQ(metersPerUnit(unit), meters) << unit;
}

}  // namespace
}  // namespace kestrova
