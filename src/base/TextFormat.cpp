#include "base/TextFormat.h"

#include <array>
#include <charconv>

namespace kestrova::TextFormat {

namespace {

// std::to_chars formats as printf does in the "C" locale, whatever the process locale.
template <typename... Options>
std::string convert(auto value, Options... options) {
    std::array<char, 512> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, options...);
    if (error != std::errc{}) return {};
    return std::string(buffer.data(), end);
}

}  // namespace

std::string general(double value, int significantDigits) {
    return convert(value, std::chars_format::general, significantDigits);
}

std::string fixed(double value, int decimals) {
    return convert(value, std::chars_format::fixed, decimals);
}

std::string integer(std::int64_t value) {
    return convert(value);
}

}  // namespace kestrova::TextFormat
