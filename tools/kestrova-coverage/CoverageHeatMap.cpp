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
                      ElevationProviding& terrain, const std::function<void(double)>& progress) {
    return HeatMapCalculator().compute(setup, site, heatMapInputs(setup, site, postSpacingArcSeconds), terrain,
                                       progress);
}

bool writeFiles(const HeatMapRaster& raster, const std::optional<std::filesystem::path>& geoTiff,
                const std::optional<std::filesystem::path>& kmz, const char* stationLabel, std::ostream& err) {
    if (geoTiff && !reportFailure(*geoTiff, [&] { HeatMapGeoTiff::write(raster, *geoTiff); }, err)) return false;
    if (!kmz) return true;
    return reportFailure(
        *kmz,
        [&] {
            const auto& bands = CBBands::all();
            HeatMapKmz::Contents contents{bands, HeatMapLegendPicture::png(bands, "Predicted level"),
                                          "Predicted signal level", stationLabel};
            HeatMapKmz::write(raster, contents, *kmz);
        },
        err);
}

}  // namespace kestrova::CoverageHeatMap
