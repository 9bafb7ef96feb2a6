#include "reports/AdifAngle.h"

#include "reports/FieldText.h"

namespace kestrova::AdifAngle {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Degrees and minutes of "XDDD MM.MMM" with the hemisphere letter one of
// `positive` / `negative` (either case).
std::optional<double> angle(std::string_view text, char positive, char negative, double limitDegrees) {
    text = FieldText::trimmed(text);
    if (text.size() != 11 || text[4] != ' ' || text[7] != '.') return std::nullopt;
    const char hemisphere = static_cast<char>(text[0] >= 'a' ? text[0] - 'a' + 'A' : text[0]);
    if (hemisphere != positive && hemisphere != negative) return std::nullopt;
    for (const std::size_t at : {1u, 2u, 3u, 5u, 6u, 8u, 9u, 10u}) {
        if (!isDigit(text[at])) return std::nullopt;
    }
    const double degrees = *FieldText::number(text.substr(1, 3));
    const double minutes = *FieldText::number(text.substr(5, 6));
    if (minutes >= 60.0) return std::nullopt;
    const double value = degrees + minutes / 60.0;
    if (value > limitDegrees) return std::nullopt;
    return hemisphere == positive ? value : -value;
}

}  // namespace

std::optional<double> latitude(std::string_view text) { return angle(text, 'N', 'S', 90.0); }

std::optional<double> longitude(std::string_view text) { return angle(text, 'E', 'W', 180.0); }

}  // namespace kestrova::AdifAngle
