#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Writes JSON text the way saved files need it. Pure functions: thread-safe.
namespace kestrova::JsonText {

// Pretty-printed: one member or element per line, two blanks per level, keys in
// sorted (byte) order, floating-point numbers as JsonNumber::shortest. Throws
// std::domain_error for a non-finite number and nlohmann::json::exception for a
// string that is not valid UTF-8.
std::string pretty(const nlohmann::json& value);

// The same without any white space between tokens.
std::string compact(const nlohmann::json& value);

}  // namespace kestrova::JsonText
