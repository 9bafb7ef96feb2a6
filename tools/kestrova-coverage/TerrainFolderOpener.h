#pragma once

#include "TerrainFolderModels.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace kestrova {

// Opens the elevation models of terrain folders (the folders are looked through
// by the first lookup, not here). Throws std::runtime_error with the reason when
// the reader behind them can't be had.
// Threads: an implementation says.
class TerrainFolderOpener {
public:
    virtual ~TerrainFolderOpener() = default;
    virtual std::shared_ptr<TerrainFolderModels> open(std::vector<std::filesystem::path> folders) = 0;
};

}  // namespace kestrova
