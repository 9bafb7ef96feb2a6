#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kestrova {

// Which of the engine's built-in propagation models a calculation uses. Plain
// enumeration: safe to use from any thread.
enum class PropagationModelType { simpleLineOfSight, terrainDiffraction };

namespace PropagationModelTypes {
inline constexpr std::array<PropagationModelType, 2> allCases{
    PropagationModelType::simpleLineOfSight, PropagationModelType::terrainDiffraction};
}

// The stable text saved for a case ("simpleLineOfSight", "terrainDiffraction").
std::string_view rawValue(PropagationModelType type);
// The case with exactly this raw value, or nothing.
std::optional<PropagationModelType> propagationModelTypeFromRawValue(std::string_view text);

}  // namespace kestrova
