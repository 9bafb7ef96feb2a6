#pragma once

#include <optional>
#include <string_view>

namespace kestrova {

// Every enumeration with stable text raw values offers the same two-way
// conversion: `rawValue(E)` (an overload found next to the type) gives the text,
// and `fromRawValue<E>(text)` gives the case whose raw value equals the text
// exactly (case-sensitive), or nothing. The enumeration specialises
// RawValueCases with a `cases` array listing every case in its declared order;
// `allCases<E>()` returns that array. Pure functions: thread-safe.
template <typename E>
struct RawValueCases;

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

}  // namespace kestrova
