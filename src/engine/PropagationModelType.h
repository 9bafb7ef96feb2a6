#pragma once

#include "base/RawValue.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string_view>

namespace kestrova {

// Which of the engine's built-in propagation models a calculation uses. Plain
// enumeration: safe to use from any thread.
enum class PropagationModelType { simpleLineOfSight, terrainDiffraction };

namespace PropagationModelTypes {
inline constexpr std::array<PropagationModelType, 2> allCases{
    PropagationModelType::simpleLineOfSight, PropagationModelType::terrainDiffraction};
}

template <>
struct RawValueCases<PropagationModelType> {
    static constexpr auto& cases = PropagationModelTypes::allCases;
};

// The stable text saved for a case ("simpleLineOfSight", "terrainDiffraction").
std::string_view rawValue(PropagationModelType type);

// JSON form: the raw value as a plain string. Reading anything else throws
// nlohmann::json::exception.
void to_json(nlohmann::json& json, PropagationModelType type);
void from_json(const nlohmann::json& json, PropagationModelType& type);

}  // namespace kestrova
