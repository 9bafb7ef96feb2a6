#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

// Numbers in JSON texts, read and written the same way everywhere. Pure
// functions: thread-safe.
namespace kestrova::JsonNumber {

// The number stored under `key` of a JSON object. A missing key or a value that
// is not a number throws nlohmann::json::exception.
double required(const nlohmann::json& object, const char* key);

// The shortest decimal text that reads back to the same double ("4", "1.524",
// "1e+21", "-0.0"). Throws std::domain_error for NaN and infinities, which JSON
// cannot hold.
std::string shortest(double value);

}  // namespace kestrova::JsonNumber
