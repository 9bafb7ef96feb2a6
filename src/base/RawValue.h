#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace kestrova {

// Every enumeration with stable text raw values offers the same two-way
// conversion: `rawValue(E)` (an overload found next to the type) gives the text,
// and `fromRawValue<E>(text)` gives the case whose raw value equals the text
// exactly (case-sensitive), or nothing. The enumeration specialises
// RawValueCases with a `cases` array listing every case in its declared order;
// `allCases<E>()` returns that array; `id(E)` is the raw value, and streaming
// a case writes its raw value (readable test failures). Pure functions:
// thread-safe.
template <typename E>
struct RawValueCases;

template <typename E>
concept HasRawValues = requires { RawValueCases<E>::cases; };

template <typename E>
constexpr const auto& allCases() {
    return RawValueCases<E>::cases;
}

template <typename E>
std::optional<E> fromRawValue(std::string_view text) {
    for (E value : RawValueCases<E>::cases) {
        if (rawValue(value) == text) return value;
    }
    return std::nullopt;
}

template <HasRawValues E>
std::string_view id(E value) {
    return rawValue(value);
}

template <HasRawValues E>
std::ostream& operator<<(std::ostream& out, E value) {
    return out << rawValue(value);
}

}  // namespace kestrova
