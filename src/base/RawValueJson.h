#pragma once

#include "base/RawValue.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The JSON form of an enumeration with raw values: the raw value as a plain
// string. Pure functions: thread-safe.
namespace kestrova {

template <HasRawValues E>
void rawValueToJson(nlohmann::json& json, E value) {
    json = std::string(rawValue(value));
}

// The case whose raw value the JSON string holds. Anything else throws
// nlohmann::json::exception; an unknown text is named with `what` ("unknown
// unit system \"Furlongs\"").
template <HasRawValues E>
E rawValueFromJson(const nlohmann::json& json, std::string_view what) {
    const auto text = json.get<std::string>();
    const auto parsed = fromRawValue<E>(text);
    if (!parsed) {
        throw nlohmann::json::other_error::create(501, "unknown " + std::string(what) + " \"" + text + "\"", &json);
    }
    return *parsed;
}

}  // namespace kestrova
