#pragma once

#include "base/RawValue.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string_view>

namespace kestrova {

// How heights and distances are shown and typed. Values are always stored in
// metres and kilometres; these functions convert to and from the display unit.
// Plain enumeration and pure functions: safe to use from any thread.
enum class UnitSystem { imperial, metric };

namespace UnitSystems {
// In the order a unit picker lists them.
inline constexpr std::array<UnitSystem, 2> allCases{UnitSystem::imperial, UnitSystem::metric};
inline constexpr double metersPerFoot = 0.3048;
inline constexpr double kilometersPerMile = 1.609344;
}  // namespace UnitSystems

template <>
struct RawValueCases<UnitSystem> {
    static constexpr auto& cases = UnitSystems::allCases;
};

// The stable text of a case: its display text, saved value and id
// ("Imperial (ft, mi)", "Metric (m, km)").
std::string_view rawValue(UnitSystem system);

constexpr double heightFromMeters(UnitSystem system, double meters) {
    return system == UnitSystem::imperial ? meters / UnitSystems::metersPerFoot : meters;
}
constexpr double metersFromHeight(UnitSystem system, double height) {
    return system == UnitSystem::imperial ? height * UnitSystems::metersPerFoot : height;
}
constexpr double distanceFromKilometers(UnitSystem system, double kilometers) {
    return system == UnitSystem::imperial ? kilometers / UnitSystems::kilometersPerMile : kilometers;
}
constexpr double kilometersFromDistance(UnitSystem system, double distance) {
    return system == UnitSystem::imperial ? distance * UnitSystems::kilometersPerMile : distance;
}

// "ft" or "m".
std::string_view heightUnitLabel(UnitSystem system);
// "mi" or "km".
std::string_view distanceUnitLabel(UnitSystem system);

// JSON form: the raw value as a plain string. Reading anything else throws
// nlohmann::json::exception.
void to_json(nlohmann::json& json, UnitSystem system);
void from_json(const nlohmann::json& json, UnitSystem& system);

}  // namespace kestrova
