#include "geodesy/UnitSystem.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace kestrova {

std::string_view rawValue(UnitSystem system) {
    switch (system) {
    case UnitSystem::imperial: return "Imperial (ft, mi)";
    case UnitSystem::metric: return "Metric (m, km)";
    }
    return {};
}

std::optional<UnitSystem> unitSystemFromRawValue(std::string_view text) {
    for (auto system : UnitSystems::allCases) {
        if (rawValue(system) == text) return system;
    }
    return std::nullopt;
}

std::string_view heightUnitLabel(UnitSystem system) {
    return system == UnitSystem::imperial ? "ft" : "m";
}

std::string_view distanceUnitLabel(UnitSystem system) {
    return system == UnitSystem::imperial ? "mi" : "km";
}

std::ostream& operator<<(std::ostream& out, UnitSystem system) {
    return out << rawValue(system);
}

void to_json(nlohmann::json& json, UnitSystem system) {
    json = std::string(rawValue(system));
}

void from_json(const nlohmann::json& json, UnitSystem& system) {
    const auto text = json.get<std::string>();
    const auto parsed = unitSystemFromRawValue(text);
    if (!parsed) {
        throw nlohmann::json::other_error::create(501, "unknown unit system \"" + text + "\"", &json);
    }
    system = *parsed;
}

}  // namespace kestrova
