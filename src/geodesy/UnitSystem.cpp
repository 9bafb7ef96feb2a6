#include "geodesy/UnitSystem.h"

#include "base/RawValueJson.h"

namespace kestrova {

std::string_view rawValue(UnitSystem system) {
    switch (system) {
    case UnitSystem::imperial: return "Imperial (ft, mi)";
    case UnitSystem::metric: return "Metric (m, km)";
    }
    return {};
}

std::string_view heightUnitLabel(UnitSystem system) {
    return system == UnitSystem::imperial ? "ft" : "m";
}

std::string_view distanceUnitLabel(UnitSystem system) {
    return system == UnitSystem::imperial ? "mi" : "km";
}

void to_json(nlohmann::json& json, UnitSystem system) {
    rawValueToJson(json, system);
}

void from_json(const nlohmann::json& json, UnitSystem& system) {
    system = rawValueFromJson<UnitSystem>(json, "unit system");
}

}  // namespace kestrova
