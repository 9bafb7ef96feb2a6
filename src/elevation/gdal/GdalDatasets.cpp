#include "elevation/gdal/GdalDatasets.h"

#include "base/TextFormat.h"

#include <gdal.h>
#include <gdal_alg.h>
#include <gdal_utils.h>

#include <string>
#include <vector>

namespace kestrova::GdalDatasets {

Dataset openRaster(const std::filesystem::path& file, char** siblings) {
    return Dataset(GDALOpenEx(file.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, siblings));
}

GeoPostGrid pixelCentreGrid(const double (&t)[6], int rows, int columns) {
    return GeoPostGrid{t[3] + 0.5 * t[5], t[0] + 0.5 * t[1], -t[5], t[1], rows, columns};
}

std::optional<GeoPostGrid> suggestedGeographicGrid(void* source) {
    char target[] = "DST_SRS=EPSG:4326";
    char* options[] = {target, nullptr};
    void* transformer = GDALCreateGenImgProjTransformer2(source, nullptr, options);
    if (transformer == nullptr) return std::nullopt;
    double transform[6] = {};
    int columns = 0;
    int rows = 0;
    const CPLErr suggested =
        GDALSuggestedWarpOutput(source, GDALGenImgProjTransform, transformer, transform, &columns, &rows);
    GDALDestroyGenImgProjTransformer(transformer);
    if (suggested != CE_None || columns < 1 || rows < 1 || !(transform[1] > 0.0) || !(transform[5] < 0.0)) {
        return std::nullopt;
    }
    return pixelCentreGrid(transform, rows, columns);
}

Dataset warpedOnto(void* source, const GeoPostGrid& grid) {
    const GeoPostGrid::Bounds bounds = grid.bounds();
    // Locale-free numbers: the window's process runs in the user's locale.
    const auto number = [](double value) { return TextFormat::general(value, 17); };
    std::vector<std::string> arguments{"-of", "VRT", "-t_srs", "EPSG:4326", "-te", number(bounds.west),
                                       number(bounds.south), number(bounds.east), number(bounds.north), "-ts",
                                       TextFormat::integer(grid.columns), TextFormat::integer(grid.rows), "-r",
                                       "bilinear", "-ot", "Float32", "-dstnodata", "nan", "-wo", "INIT_DEST=NO_DATA"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(argv.data(), nullptr);
    if (options == nullptr) return nullptr;
    GDALDatasetH sources[] = {source};
    int usageError = 0;
    Dataset warped(GDALWarp("", nullptr, 1, sources, options, &usageError));
    GDALWarpAppOptionsFree(options);
    return warped;
}

}  // namespace kestrova::GdalDatasets
