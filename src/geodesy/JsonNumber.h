#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kestrova {

// The number stored under `key` of a JSON object. A missing key or a value that
// is not a number throws nlohmann::json::exception. Pure: safe from any thread.
inline double requiredJsonNumber(const nlohmann::json& object, const char* key) {
    const auto& value = object.at(key);
    if (!value.is_number()) {
        throw nlohmann::json::type_error::create(302, std::string("\"") + key + "\" must be a number", &object);
    }
    return value.get<double>();
}

}  // namespace kestrova
