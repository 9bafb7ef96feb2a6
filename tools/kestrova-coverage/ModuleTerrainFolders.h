#pragma once

#include "TerrainFolderOpener.h"
#include "base/ModuleObject.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// TerrainFolderOpener from the terrain module, loaded by the first open() (entry
// point `entryPoint`, of type `kestrova::TerrainFolderOpener* ()`). The models
// given keep the module loaded while anyone holds them. When no candidate loads,
// open() throws std::runtime_error saying so (the next open() tries again).
// Threads: open() may be called from any thread, as ModuleObject's get().
class ModuleTerrainFolders final : public TerrainFolderOpener {
public:
    ModuleTerrainFolders(std::vector<std::filesystem::path> candidates, std::string entryPoint)
        : opener_(std::move(candidates), std::move(entryPoint), "terrain") {}

    std::shared_ptr<TerrainFolderModels> open(std::vector<std::filesystem::path> folders) override;

private:
    ModuleObject<TerrainFolderOpener, std::runtime_error> opener_;
};

}  // namespace kestrova
