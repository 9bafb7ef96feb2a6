// The kestrova-coverage GeoTIFF module: the heat map's GeoTIFF over libtiff,
// loaded by the command when it first writes one (ModuleCoverageGeoTiff), so
// that other runs load no libtiff and a --raster run no GDAL.
#include "LinkedCoverageGeoTiff.h"

extern "C" __attribute__((visibility("default"))) kestrova::CoverageGeoTiff* kestrova_new_coverage_geotiff() {
    return new kestrova::LinkedCoverageGeoTiff();
}
