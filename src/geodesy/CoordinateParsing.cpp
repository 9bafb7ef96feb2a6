#include "geodesy/CoordinateParsing.h"

#include "base/TextFormat.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <new>
#include <string_view>
#include <vector>

namespace kestrova::CoordinateParsing {

namespace {

// A private "C" locale for one conversion; the process locale is never touched.
class CLocale {
public:
    CLocale() : handle_(newlocale(LC_ALL_MASK, "C", locale_t{})) {
        if (handle_ == locale_t{}) throw std::bad_alloc();
    }
    ~CLocale() { freelocale(handle_); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;
    locale_t get() const { return handle_; }

private:
    locale_t handle_;
};

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtod in the "C" locale over the whole piece: no leading white space and
// nothing left over (an embedded NUL also leaves something over).
std::optional<double> wholeNumber(const std::string& piece, const CLocale& cLocale) {
    if (piece.empty() || isCSpace(piece.front())) return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(piece.c_str(), &end, cLocale.get());
    if (end != piece.c_str() + piece.size()) return std::nullopt;
    return value;
}

// The text's pieces between commas and blanks (U+0020 only), empty ones dropped.
std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> result;
    std::string current;
    for (char c : text) {
        if (c == ',' || c == ' ') {
            if (!current.empty()) result.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) result.push_back(std::move(current));
    return result;
}

}  // namespace

std::optional<GeoCoordinate> parse(std::string_view text) {
    const auto parts = pieces(text);
    if (parts.size() != 2) return std::nullopt;
    const CLocale cLocale;
    const auto latitude = wholeNumber(parts[0], cLocale);
    const auto longitude = wholeNumber(parts[1], cLocale);
    if (!latitude || !longitude) return std::nullopt;
    const GeoCoordinate coordinate{*latitude, *longitude};
    if (!isWithinRange(coordinate)) return std::nullopt;
    return coordinate;
}

std::string format(const GeoCoordinate& coordinate) {
    return TextFormat::fixed(coordinate.latitude, 6) + ", " + TextFormat::fixed(coordinate.longitude, 6);
}

}  // namespace kestrova::CoordinateParsing
