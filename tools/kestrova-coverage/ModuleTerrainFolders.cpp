#include "ModuleTerrainFolders.h"

namespace kestrova {

std::shared_ptr<TerrainFolderModels> ModuleTerrainFolders::open(std::vector<std::filesystem::path> folders) {
    const std::shared_ptr<TerrainFolderOpener> opener = opener_.get();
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
