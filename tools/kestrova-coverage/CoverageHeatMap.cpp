#include "CoverageHeatMap.h"

#include "cb/CBBands.h"
#include "heatmap/HeatMapCalculator.h"

#include <exception>
#include <ostream>
#include <stdexcept>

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
                const std::optional<std::filesystem::path>& kmz, const char* stationLabel, CoverageFiles* files,
                std::ostream& err) {
    const auto writer = [files]() -> CoverageFiles& {
        if (files == nullptr) throw std::runtime_error("this build writes no heat map files");
        return *files;
    };
    if (geoTiff && !reportFailure(*geoTiff, [&] { writer().writeGeoTiff(raster, *geoTiff); }, err)) return false;
    if (!kmz) return true;
    return reportFailure(*kmz, [&] { writer().writeKmz(raster, CBBands::all(), stationLabel, *kmz); }, err);
}

}  // namespace kestrova::CoverageHeatMap
