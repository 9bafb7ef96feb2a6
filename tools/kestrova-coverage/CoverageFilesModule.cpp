// The kestrova-coverage files module: the relief picture and the heat map's KMZ
// over QtGui and GDAL, loaded by the command when it first writes one of them
// (ModuleCoverageFiles), so that other runs load neither.
#include "LinkedCoverageFiles.h"

extern "C" __attribute__((visibility("default"))) kestrova::CoverageFiles* kestrova_new_coverage_files() {
    return new kestrova::LinkedCoverageFiles();
}
