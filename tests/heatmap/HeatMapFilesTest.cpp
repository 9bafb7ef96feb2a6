#include "heatmap/files/HeatMapKmz.h"
#include "heatmap/geotiff/HeatMapGeoTiff.h"

#include "cb/CBBands.h"
#include "base/TextFormat.h"
#include "heatmap/HeatMapColors.h"
#include "engine/FanOut.h"
#include "engine/WorkerPool.h"
#include "support/ScratchFolder.h"

#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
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

// What GDAL reads of a heat map's GeoTIFF. Plain value; pixels as their bits,
// so that NaN and -0 compare too.
struct Reading {
    int columns = 0, rows = 0, bands = 0;
    std::array<double, 6> transform{};
    std::string epsg;
    std::string projection;
    std::string areaOrPoint;
    std::string compression, predictor;
    GDALDataType type = GDT_Unknown;
    bool hasNoData = false;
    bool noDataIsNan = false;
    std::string unit, description;
    std::vector<std::uint32_t> pixels;
    std::vector<std::string> complaints;  // GDAL's warnings and errors while reading

    friend bool operator==(const Reading&, const Reading&) = default;
    friend void PrintTo(const Reading& r, std::ostream* out) {
        *out << r.columns << " x " << r.rows << " x " << r.bands << ", origin " << r.transform[0] << ", "
             << r.transform[3] << ", steps " << r.transform[1] << ", " << r.transform[5] << ", EPSG:" << r.epsg
             << ", " << r.areaOrPoint << ", " << r.compression << " predictor " << r.predictor << ", type " << r.type
             << ", no data " << r.hasNoData << (r.noDataIsNan ? " nan" : "") << ", unit " << r.unit << ", \""
             << r.description << "\", " << r.pixels.size() << " pixels";
        for (const std::string& complaint : r.complaints) *out << "; " << complaint;
    }
};

std::string text(const char* value) { return value == nullptr ? "" : value; }

void keepComplaint(CPLErr, CPLErrorNum, const char* message) {
    static_cast<std::vector<std::string>*>(CPLGetErrorHandlerUserData())->push_back(message);
}

Reading readWithGdal(const std::string& path) {
    Reading r;
    CPLPushErrorHandlerEx(keepComplaint, &r.complaints);
    struct PopHandler {
        ~PopHandler() { CPLPopErrorHandler(); }
    } popHandler;
    const Dataset dataset = openRead(path);
    if (!dataset) return r;
    r.columns = GDALGetRasterXSize(dataset.get());
    r.rows = GDALGetRasterYSize(dataset.get());
    r.bands = GDALGetRasterCount(dataset.get());
    GDALGetGeoTransform(dataset.get(), r.transform.data());
    r.projection = text(GDALGetProjectionRef(dataset.get()));
    if (OGRSpatialReferenceH srs = GDALGetSpatialRef(dataset.get())) r.epsg = text(OSRGetAuthorityCode(srs, nullptr));
    r.areaOrPoint = text(GDALGetMetadataItem(dataset.get(), "AREA_OR_POINT", nullptr));
    r.compression = text(GDALGetMetadataItem(dataset.get(), "COMPRESSION", "IMAGE_STRUCTURE"));
    r.predictor = text(GDALGetMetadataItem(dataset.get(), "PREDICTOR", "IMAGE_STRUCTURE"));
    if (r.bands < 1) return r;
    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), 1);
    r.type = GDALGetRasterDataType(band);
    int hasNoData = 0;
    r.noDataIsNan = std::isnan(GDALGetRasterNoDataValue(band, &hasNoData));
    r.hasNoData = hasNoData != 0;
    r.unit = text(GDALGetRasterUnitType(band));
    r.description = text(GDALGetDescription(band));
    std::vector<float> levels(static_cast<std::size_t>(r.columns) * static_cast<std::size_t>(r.rows));
    if (GDALRasterIO(band, GF_Read, 0, 0, r.columns, r.rows, levels.data(), r.columns, r.rows, GDT_Float32, 0, 0)
        == CE_None) {
        for (const float level : levels) r.pixels.push_back(std::bit_cast<std::uint32_t>(level));
    }
    return r;
}

// GDAL's own GeoTIFF of the same heat map, as its GTiff driver writes it: the reference
// for what GIS tools read.
std::string writtenByGdal(const HeatMapRaster& raster, const std::string& path) {
    GDALAllRegister();
    const HeatMapGrid& grid = raster.grid;
    char** options = CSLSetNameValue(nullptr, "COMPRESS", "DEFLATE");
    options = CSLSetNameValue(options, "PREDICTOR", "3");
    const Dataset dataset(
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), grid.columns, grid.rows, 1, GDT_Float32, options));
    CSLDestroy(options);
    const double s = grid.spacingDegrees;
    std::array<double, 6> transform{grid.longitude(0) - 0.5 * s, s, 0.0, grid.latitude(0) + 0.5 * s, 0.0, -s};
    GDALSetGeoTransform(dataset.get(), transform.data());
    GDALSetProjection(dataset.get(), SRS_WKT_WGS84_LAT_LONG);
    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), 1);
    GDALSetRasterNoDataValue(band, std::numeric_limits<double>::quiet_NaN());
    GDALSetRasterUnitType(band, "dBm");
    GDALSetDescription(band, "predicted level");
    GDALRasterIO(band, GF_Write, 0, 0, grid.columns, grid.rows, const_cast<float*>(raster.levelsDbm.data()),
                 grid.columns, grid.rows, GDT_Float32, 0, 0);
    return path;
}

struct RasterCase {
    const char* what;
    HeatMapRaster raster;
};

// Levels with NaN among them, row by row.
std::vector<float> patternedLevels(int rows, int columns) {
    std::vector<float> levels;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            levels.push_back((row * 7 + column) % 11 == 0 ? none : -130.f + 0.37f * static_cast<float>((row * 131 + column) % 251));
        }
    }
    return levels;
}

HeatMapRaster rasterOf(HeatMapGrid grid, std::vector<float> levels) {
    HeatMapRaster raster;
    raster.grid = grid;
    raster.station = grid.centre(grid.rows / 2, grid.columns / 2);
    raster.radiusMeters = 100.0;
    raster.levelsDbm = std::move(levels);
    return raster;
}

const std::vector<RasterCase>& rasterCases() {
    static const std::vector<RasterCase> cases{
        {"one strip: no data, no signal and every band", smallRaster()},
        // 32 KiB strips of 3000 columns hold 2 rows: four strips, the last one short.
        {"many strips, the last one short", rasterOf(HeatMapGrid{43820, -141900, 3.0 / 3600.0, 7, 3000, 1},
                                                     patternedLevels(7, 3000))},
        {"one pixel", rasterOf(HeatMapGrid{-120000, 215990, 1.0 / 3600.0, 1, 1, 1}, {-97.5f})},
        {"south, east past the antimeridian, every post of three", rasterOf(HeatMapGrid{-12000, 64790, 9.0 / 3600.0, 3, 4, 3},
                                                                       patternedLevels(3, 4))},
        {"levels to the bit", rasterOf(HeatMapGrid{43820, -141900, 3.0 / 3600.0, 1, 8, 1},
                                       {-0.f, std::numeric_limits<float>::denorm_min(),
                                        std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(),
                                        -std::numeric_limits<float>::infinity(), 1e-30f, -173.456f, none})},
    };
    return cases;
}

TEST(HeatMapGeoTiff, GdalReadsItsGridGeoreferencingNoDataUnitDescriptionAndEveryLevel) {
    testing::ScratchFolder folder;
    for (const RasterCase& c : rasterCases()) {
        SCOPED_TRACE(c.what);
        const HeatMapGrid& grid = c.raster.grid;
        const fs::path file = folder.path() / "heat.tif";
        HeatMapGeoTiff::write(c.raster, file);
        const Reading read = readWithGdal(file.string());

        EXPECT_EQ(read.columns, grid.columns);
        EXPECT_EQ(read.rows, grid.rows);
        EXPECT_EQ(read.bands, 1);
        // Pixel squares centred on the posts.
        const double s = grid.spacingDegrees;
        EXPECT_NEAR(read.transform[0], static_cast<double>(grid.westIndex) * s - s / 2, 1e-12);
        EXPECT_NEAR(read.transform[1], s, 1e-15);
        EXPECT_EQ(read.transform[2], 0.0);
        EXPECT_NEAR(read.transform[3], static_cast<double>(grid.northIndex) * s + s / 2, 1e-12);
        EXPECT_EQ(read.transform[4], 0.0);
        EXPECT_NEAR(read.transform[5], -s, 1e-15);
        EXPECT_EQ(read.epsg, "4326");
        EXPECT_EQ(read.areaOrPoint, "Area");
        EXPECT_EQ(read.compression, "DEFLATE");
        EXPECT_EQ(read.predictor, "3");
        EXPECT_EQ(read.type, GDT_Float32);
        EXPECT_TRUE(read.hasNoData);
        EXPECT_TRUE(read.noDataIsNan);
        EXPECT_EQ(read.unit, "dBm");
        EXPECT_EQ(read.description, "predicted level");
        EXPECT_EQ(read.complaints, std::vector<std::string>{});
        ASSERT_EQ(read.pixels.size(), c.raster.levelsDbm.size());
        for (std::size_t p = 0; p < read.pixels.size(); ++p) {
            EXPECT_EQ(read.pixels[p], std::bit_cast<std::uint32_t>(c.raster.levelsDbm[p])) << "pixel " << p;
        }
    }
}

TEST(HeatMapGeoTiff, GdalReadsTheSameAsOfItsOwnGeoTiffOfTheHeatMap) {
    testing::ScratchFolder folder;
    for (const RasterCase& c : rasterCases()) {
        SCOPED_TRACE(c.what);
        const fs::path ours = folder.path() / "ours.tif";
        HeatMapGeoTiff::write(c.raster, ours);
        const std::string gdals = writtenByGdal(c.raster, (folder.path() / "gdal.tif").string());
        const Reading expected = readWithGdal(gdals);
        ASSERT_EQ(expected.pixels.size(), c.raster.levelsDbm.size()) << "GDAL could not write its own";
        EXPECT_EQ(readWithGdal(ours.string()), expected);
    }
}

// The strips are compressed apart: any order, on any threads, gives the same bytes.
TEST(HeatMapGeoTiff, StripsCompressedOnAPoolOrInAnyOrderGiveTheSameBytes) {
    const HeatMapRaster& raster = rasterCases()[1].raster;
    const std::vector<std::uint8_t> alone = HeatMapGeoTiff::bytes(raster);
    int items = 0;
    const auto reversed = [&items](int count, const std::function<void(int)>& work) {
        items = count;
        for (int item = count; item-- > 0;) work(item);
    };
    EXPECT_EQ(HeatMapGeoTiff::bytes(raster, reversed), alone);
    EXPECT_EQ(items, 4);
    WorkerPool pool;
    const auto pooled = [&pool](int count, const std::function<void(int)>& work) {
        runFanOut(pool, 4, count, {}, [&work](int item, const std::stop_token&) { work(item); });
    };
    EXPECT_EQ(HeatMapGeoTiff::bytes(raster, pooled), alone);
}

TEST(HeatMapGeoTiff, AStripThatCannotBeCompressedIsTheCallsError) {
    const auto failing = [](int, const std::function<void(int)>&) { throw std::runtime_error("no memory for it"); };
    EXPECT_THROW(HeatMapGeoTiff::bytes(smallRaster(), failing), std::runtime_error);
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
