#include "engine/PropagationModelFactory.h"

#include "engine/SimpleLOSModel.h"
#include "engine/TerrainDiffractionModel.h"

namespace kestrova::PropagationModelFactory {

std::unique_ptr<PropagationModel> make(PropagationModelType type) {
    switch (type) {
    case PropagationModelType::terrainDiffraction: return std::make_unique<TerrainDiffractionModel>();
    case PropagationModelType::simpleLineOfSight: break;
    }
    return std::make_unique<SimpleLOSModel>();
}

}  // namespace kestrova::PropagationModelFactory
