#pragma once

#include "TerrainFolderOpener.h"

namespace kestrova {

// TerrainFolderOpener over GdalTerrainSource, linked in: the models are read with
// GDAL, and GDAL's drivers are registered by open(), on the calling thread.
// Threads: open() may be called from any thread; the models it gives are
// thread-safe, as GdalTerrainSource is.
class GdalTerrainFolders final : public TerrainFolderOpener {
public:
    std::shared_ptr<TerrainFolderModels> open(std::vector<std::filesystem::path> folders) override;
};

}  // namespace kestrova
