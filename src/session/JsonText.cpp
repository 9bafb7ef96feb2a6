#include "session/JsonText.h"

#include "base/JsonNumber.h"

namespace kestrova::JsonText {

namespace {

// depth < 0: compact, no white space at all.
void write(std::string& out, const nlohmann::json& value, int depth) {
    const bool pretty = depth >= 0;
    const auto indent = [&out, pretty](int level) {
        if (pretty) out.append(static_cast<std::size_t>(level) * 2, ' ');
    };
    const auto newline = [&out, pretty] {
        if (pretty) out += '\n';
    };
    const int inner = pretty ? depth + 1 : depth;
    switch (value.type()) {
    case nlohmann::json::value_t::object: {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        newline();
        bool first = true;
        // nlohmann::json keeps object members in a std::map: already sorted by key bytes.
        for (const auto& [key, member] : value.items()) {
            if (!first) {
                out += ',';
                newline();
            }
            first = false;
            indent(inner);
            out += nlohmann::json(key).dump();
            out += pretty ? ": " : ":";
            write(out, member, inner);
        }
        newline();
        indent(depth);
        out += '}';
        return;
    }
    case nlohmann::json::value_t::array: {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        newline();
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                out += ',';
                newline();
            }
            first = false;
            indent(inner);
            write(out, element, inner);
        }
        newline();
        indent(depth);
        out += ']';
        return;
    }
    case nlohmann::json::value_t::number_float:
        out += JsonNumber::shortest(value.get<double>());
        return;
    default:
        out += value.dump();
        return;
    }
}

}  // namespace

std::string pretty(const nlohmann::json& value) {
    std::string out;
    write(out, value, 0);
    return out;
}

std::string compact(const nlohmann::json& value) {
    std::string out;
    write(out, value, -1);
    return out;
}

}  // namespace kestrova::JsonText
