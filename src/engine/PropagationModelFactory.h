#pragma once

#include "engine/PropagationModel.h"
#include "engine/PropagationModelType.h"

#include <memory>

// Makes the built-in model for a model type. Pure function: thread-safe.
namespace kestrova::PropagationModelFactory {

// SimpleLOSModel for simpleLineOfSight, TerrainDiffractionModel for terrainDiffraction.
std::unique_ptr<PropagationModel> make(PropagationModelType type);

}  // namespace kestrova::PropagationModelFactory
