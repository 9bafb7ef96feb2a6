#include "ModuleTerrainFolders.h"

#include <stdexcept>

namespace kestrova {

std::shared_ptr<TerrainFolderModels> ModuleTerrainFolders::open(std::vector<std::filesystem::path> folders) {
    std::shared_ptr<TerrainFolderOpener> opener;
    try {
        opener = opener_.get();
    } catch (const ModuleLoadError& error) {
        throw std::runtime_error(std::string("the terrain module could not be loaded: ") + error.what());
    }
    // The models, then the opener that holds the module with their code.
    struct Held {
        std::shared_ptr<TerrainFolderOpener> opener;
        std::shared_ptr<TerrainFolderModels> models;
    };
    auto held = std::make_shared<Held>(Held{opener, opener->open(std::move(folders))});
    TerrainFolderModels* models = held->models.get();
    return std::shared_ptr<TerrainFolderModels>(std::move(held), models);
}

}  // namespace kestrova
