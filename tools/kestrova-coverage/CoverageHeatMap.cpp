#include "CoverageHeatMap.h"

#include "heatmap/legend/HeatMapLegendPicture.h"
#include "cb/CBBands.h"
#include "heatmap/HeatMapCalculator.h"
#include "heatmap/files/HeatMapGeoTiff.h"
#include "heatmap/files/HeatMapKmz.h"

#include <exception>
#include <ostream>

namespace kestrova::CoverageHeatMap {

namespace {

bool reportFailure(const std::filesystem::path& file, const std::function<void()>& write, std::ostream& err) {
    try {
        write();
        return true;
    } catch (const std::exception& error) {
        err << "Couldn't write " << file.string() << ": " << error.what() << "\n";
        return false;
    }
}

}  // namespace

HeatMapResult compute(const CBSetup& setup, const SiteParameters& site, double postSpacingArcSeconds,
                      ElevationProviding& terrain, const std::function<void(double)>& progress, int workerCount,
                      std::stop_token stop) {
    HeatMapCalculator calculator;
    if (workerCount > 0) calculator.workerCount = workerCount;
    return calculator.compute(setup, site, heatMapInputs(setup, site, postSpacingArcSeconds), terrain, progress,
                              std::move(stop));
}

bool writeFiles(const HeatMapRaster& raster, const std::optional<std::filesystem::path>& geoTiff,
                const std::optional<std::filesystem::path>& kmz, const char* stationLabel, std::ostream& err,
                FileDurability durability) {
    if (geoTiff && !reportFailure(
                       *geoTiff, [&] { writeFileAtomically(*geoTiff, HeatMapGeoTiff::bytes(raster), durability); }, err)) {
        return false;
    }
    if (!kmz) return true;
    return reportFailure(
        *kmz,
        [&] {
            const auto& bands = CBBands::all();
            HeatMapKmz::Contents contents{bands, HeatMapLegendPicture::png(bands, "Predicted level"),
                                          "Predicted signal level", stationLabel};
            writeFileAtomically(*kmz, HeatMapKmz::bytes(raster, contents), durability);
        },
        err);
}

}  // namespace kestrova::CoverageHeatMap
