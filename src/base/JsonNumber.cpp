/*
 * Reads numbers strictly and writes them with to_chars, which ignores the process locale.
 */
#include "base/JsonNumber.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace kestrova::JsonNumber {

double required(const nlohmann::json& object, const char* key) {
    const auto& value = object.at(key);
    if (!value.is_number()) {
        // 302 is the library's own id for a value of the wrong type.
        throw nlohmann::json::type_error::create(302, std::string("\"") + key + "\" must be a number", &object);
    }
    return value.get<double>();
}

std::string shortest(double value) {
    // to_chars would write "nan" or "inf" here, which no JSON reader accepts.
    if (!std::isfinite(value)) {
        throw std::domain_error(std::isnan(value) ? "JSON can't hold a value that is not a number"
                                                  : "JSON can't hold an infinite number");
    }
    // "-0" would read back as the integer 0 and lose its sign.
    if (value == 0.0 && std::signbit(value)) return "-0.0";
    // The longest shortest form of a double has 24 characters, as in -2.2250738585072014e-308, so
    // it fits.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) throw std::domain_error("number too long to write");
    return std::string(buffer, end);
}

}  // namespace kestrova::JsonNumber
