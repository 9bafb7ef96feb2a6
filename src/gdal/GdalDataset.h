#pragma once

#include <memory>

namespace kestrova {

// Closes a GDAL dataset handle with GDALClose.
struct GdalDatasetCloser {
    void operator()(void* dataset) const;
};

// A GDAL dataset handle, closed with its owner. Threads: as GDAL's datasets,
// used by one thread at a time.
using GdalDataset = std::unique_ptr<void, GdalDatasetCloser>;

}  // namespace kestrova
