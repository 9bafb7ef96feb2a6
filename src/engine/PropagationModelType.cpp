#include "engine/PropagationModelType.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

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

std::ostream& operator<<(std::ostream& out, PropagationModelType type) {
    return out << rawValue(type);
}

void to_json(nlohmann::json& json, PropagationModelType type) {
    json = std::string(rawValue(type));
}

void from_json(const nlohmann::json& json, PropagationModelType& type) {
    const auto text = json.get<std::string>();
    const auto parsed = propagationModelTypeFromRawValue(text);
    if (!parsed) {
        throw nlohmann::json::other_error::create(501, "unknown propagation model \"" + text + "\"", &json);
    }
    type = *parsed;
}

}  // namespace kestrova
