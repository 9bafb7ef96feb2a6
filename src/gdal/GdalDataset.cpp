#include "gdal/GdalDataset.h"

#include <gdal.h>

namespace kestrova {

void GdalDatasetCloser::operator()(void* dataset) const { GDALClose(dataset); }

}  // namespace kestrova
