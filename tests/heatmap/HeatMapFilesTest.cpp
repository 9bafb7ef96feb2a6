#include "heatmap/files/HeatMapKmz.h"
#include "heatmap/geotiff/HeatMapGeoTiff.h"

#include "cb/CBBands.h"
#include "base/TextFormat.h"
#include "heatmap/HeatMapColors.h"
#include "support/ScratchFolder.h"

#include <cpl_vsi.h>
#include <gdal.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
constexpr float none = std::numeric_limits<float>::quiet_NaN();

struct DatasetCloser {
    void operator()(void* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;

// A small heat map of 4 rows by 5 columns on three-arc-second posts, with no
// data, no signal and each band among its levels.
HeatMapRaster smallRaster() {
    HeatMapRaster raster;
    raster.grid = HeatMapGrid{43820, -141900, 3.0 / 3600.0, 4, 5, 1};
    raster.station = raster.grid.centre(2, 2);
    raster.radiusMeters = 200.0;
    raster.levelsDbm = {none,  -120.f, -109.f, -100.5f, none,   //
                        -95.f, -91.f,  -80.25f, -73.f,  -60.f,  //
                        none,  -50.f,  -40.f,  -110.f,  -90.f,  //
                        -85.f, -75.f,  none,   -108.9f, -72.9f};
    return raster;
}

Dataset openRead(const std::string& path) {
    GDALAllRegister();
    return Dataset(GDALOpen(path.c_str(), GA_ReadOnly));
}

TEST(HeatMapGeoTiff, ReadsBackWithItsGridGeoreferencingNoDataAndLevels) {
    const HeatMapRaster raster = smallRaster();
    testing::ScratchFolder folder;
    const fs::path file = folder.path() / "heat.tif";
    HeatMapGeoTiff::write(raster, file);

    const Dataset dataset = openRead(file.string());
    ASSERT_TRUE(dataset);
    EXPECT_EQ(GDALGetRasterXSize(dataset.get()), 5);
    EXPECT_EQ(GDALGetRasterYSize(dataset.get()), 4);
    ASSERT_EQ(GDALGetRasterCount(dataset.get()), 1);
    std::array<double, 6> transform{};
    ASSERT_EQ(GDALGetGeoTransform(dataset.get(), transform.data()), CE_None);
    // Pixel squares centred on the posts: 36.5167° N, 118.25° W at the first.
    const double s = 3.0 / 3600.0;
    EXPECT_NEAR(transform[0], -118.25 - s / 2, 1e-12);
    EXPECT_NEAR(transform[1], s, 1e-15);
    EXPECT_EQ(transform[2], 0.0);
    EXPECT_NEAR(transform[3], 43820 * s + s / 2, 1e-12);
    EXPECT_EQ(transform[4], 0.0);
    EXPECT_NEAR(transform[5], -s, 1e-15);
    EXPECT_NE(std::string(GDALGetProjectionRef(dataset.get())).find("4326"), std::string::npos);

    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), 1);
    EXPECT_EQ(GDALGetRasterDataType(band), GDT_Float32);
    int hasNoData = 0;
    EXPECT_TRUE(std::isnan(GDALGetRasterNoDataValue(band, &hasNoData)));
    EXPECT_TRUE(hasNoData);
    EXPECT_STREQ(GDALGetRasterUnitType(band), "dBm");
    std::vector<float> levels(20);
    ASSERT_EQ(GDALRasterIO(band, GF_Read, 0, 0, 5, 4, levels.data(), 5, 4, GDT_Float32, 0, 0), CE_None);
    struct Pixel {
        int row, column;
    };
    for (const Pixel p : {Pixel{0, 0}, Pixel{0, 1}, Pixel{1, 2}, Pixel{2, 4}, Pixel{3, 2}, Pixel{3, 4}}) {
        const float expected = raster.level(p.row, p.column);
        const float read = levels[static_cast<std::size_t>(p.row * 5 + p.column)];
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(read)) << p.row << ", " << p.column;
        } else {
            EXPECT_EQ(read, expected) << p.row << ", " << p.column;
        }
    }
}

std::vector<std::uint8_t> fileBytes(const std::string& vsiPath) {
    VSILFILE* file = VSIFOpenL(vsiPath.c_str(), "rb");
    if (file == nullptr) return {};
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 4096> buffer{};
    for (std::size_t n; (n = VSIFReadL(buffer.data(), 1, buffer.size(), file)) > 0;) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    VSIFCloseL(file);
    return out;
}

TEST(HeatMapKmz, HoldsTheDocumentTheColouredOverlayAndTheLegend) {
    const HeatMapRaster raster = smallRaster();
    const auto& bands = CBBands::all();
    testing::ScratchFolder folder;
    const fs::path file = folder.path() / "heat.kmz";
    const std::vector<std::uint8_t> legend = HeatMapKmz::overlayPng(raster, bands);  // any PNG will do
    HeatMapKmz::write(raster, {bands, legend, "Heat map", "KST 19"}, file);

    const std::string archive = "/vsizip/" + file.string();
    const std::vector<std::uint8_t> document = fileBytes(archive + "/doc.kml");
    const std::string kml(document.begin(), document.end());
    EXPECT_NE(kml.find("<href>heatmap.png</href>"), std::string::npos);
    EXPECT_NE(kml.find("<href>legend.png</href>"), std::string::npos);
    EXPECT_NE(kml.find("<name>KST 19</name>"), std::string::npos);
    const double s = 3.0 / 3600.0;
    EXPECT_NE(kml.find("<north>" + TextFormat::fixed(43820 * s + s / 2, 7) + "</north>"), std::string::npos) << kml;
    EXPECT_NE(kml.find("<south>" + TextFormat::fixed(43817 * s - s / 2, 7) + "</south>"), std::string::npos) << kml;
    EXPECT_NE(kml.find("<east>" + TextFormat::fixed((-141900 + 4) * s + s / 2, 7) + "</east>"), std::string::npos)
        << kml;
    EXPECT_NE(kml.find("<west>" + TextFormat::fixed(-118.25 - s / 2, 7) + "</west>"), std::string::npos) << kml;
    EXPECT_EQ(fileBytes(archive + "/legend.png"), legend);

    const Dataset overlay = openRead(archive + "/heatmap.png");
    ASSERT_TRUE(overlay);
    ASSERT_EQ(GDALGetRasterXSize(overlay.get()), 5);
    ASSERT_EQ(GDALGetRasterYSize(overlay.get()), 4);
    ASSERT_EQ(GDALGetRasterCount(overlay.get()), 4);
    std::vector<std::uint8_t> planes(4 * 20);
    ASSERT_EQ(GDALDatasetRasterIO(overlay.get(), GF_Read, 0, 0, 5, 4, planes.data(), 5, 4, GDT_Byte, 4, nullptr, 0, 0,
                                  20),
              CE_None);
    for (int p = 0; p < 20; ++p) {
        const HeatMapRgba expected = HeatMapColors::color(raster.levelsDbm[static_cast<std::size_t>(p)], bands);
        EXPECT_EQ((HeatMapRgba{planes[static_cast<std::size_t>(p)], planes[static_cast<std::size_t>(20 + p)],
                               planes[static_cast<std::size_t>(40 + p)], planes[static_cast<std::size_t>(60 + p)]}),
                  expected)
            << "pixel " << p;
    }
}

TEST(HeatMapFiles, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    const HeatMapRaster raster = smallRaster();
    testing::ScratchFolder folder;
    const fs::path missingFolder = folder.path() / "no-such-folder" / "heat.tif";
    EXPECT_THROW(HeatMapGeoTiff::write(raster, missingFolder), std::runtime_error);
    EXPECT_THROW(HeatMapKmz::write(raster, {CBBands::all(), {}}, folder.path() / "no-such-folder" / "heat.kmz"),
                 std::runtime_error);
    HeatMapRaster empty;
    EXPECT_THROW(HeatMapGeoTiff::bytes(empty), std::runtime_error);
    EXPECT_THROW(HeatMapKmz::bytes(empty, {CBBands::all(), {}}), std::runtime_error);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace kestrova
