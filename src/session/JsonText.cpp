#include "session/JsonText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace kestrova::JsonText {

namespace {

void write(std::string& out, const nlohmann::json& value, int depth) {
    const auto indent = [&out](int level) { out.append(static_cast<std::size_t>(level) * 2, ' '); };
    switch (value.type()) {
    case nlohmann::json::value_t::object: {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        // nlohmann::json keeps object members in a std::map: already sorted by key bytes.
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ",\n";
            first = false;
            indent(depth + 1);
            out += nlohmann::json(key).dump();
            out += ": ";
            write(out, member, depth + 1);
        }
        out += '\n';
        indent(depth);
        out += '}';
        return;
    }
    case nlohmann::json::value_t::array: {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ",\n";
            first = false;
            indent(depth + 1);
            write(out, element, depth + 1);
        }
        out += '\n';
        indent(depth);
        out += ']';
        return;
    }
    case nlohmann::json::value_t::number_float:
        out += shortestNumber(value.get<double>());
        return;
    default:
        out += value.dump();
        return;
    }
}

}  // namespace

std::string shortestNumber(double value) {
    if (!std::isfinite(value)) {
        throw std::domain_error(std::isnan(value) ? "JSON can't hold a value that is not a number"
                                                  : "JSON can't hold an infinite number");
    }
    // "-0" would read back as the integer 0 and lose its sign.
    if (value == 0.0 && std::signbit(value)) return "-0.0";
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) throw std::domain_error("number too long to write");
    return std::string(buffer, end);
}

std::string pretty(const nlohmann::json& value) {
    std::string out;
    write(out, value, 0);
    return out;
}

}  // namespace kestrova::JsonText
