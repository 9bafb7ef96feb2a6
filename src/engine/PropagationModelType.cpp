#include "engine/PropagationModelType.h"

namespace kestrova {

std::string_view rawValue(PropagationModelType type) {
    switch (type) {
    case PropagationModelType::simpleLineOfSight: return "simpleLineOfSight";
    case PropagationModelType::terrainDiffraction: return "terrainDiffraction";
    }
    return {};
}

std::optional<PropagationModelType> propagationModelTypeFromRawValue(std::string_view text) {
    for (auto type : PropagationModelTypes::allCases) {
        if (rawValue(type) == text) return type;
    }
    return std::nullopt;
}

}  // namespace kestrova
