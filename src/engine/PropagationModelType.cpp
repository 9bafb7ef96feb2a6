#include "engine/PropagationModelType.h"

#include "base/RawValueJson.h"

namespace kestrova {

std::string_view rawValue(PropagationModelType type) {
    switch (type) {
    case PropagationModelType::simpleLineOfSight: return "simpleLineOfSight";
    case PropagationModelType::terrainDiffraction: return "terrainDiffraction";
    }
    return {};
}

void to_json(nlohmann::json& json, PropagationModelType type) {
    rawValueToJson(json, type);
}

void from_json(const nlohmann::json& json, PropagationModelType& type) {
    type = rawValueFromJson<PropagationModelType>(json, "propagation model");
}

}  // namespace kestrova
