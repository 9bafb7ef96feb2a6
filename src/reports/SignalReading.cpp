#include "reports/SignalReading.h"

#include "base/AsciiText.h"
#include "reports/FieldText.h"

#include <array>
#include <string>

namespace kestrova::SignalReading {

namespace {

constexpr double s9Dbm = -73.0;
constexpr double dbPerSUnit = 6.0;
constexpr double lowestDbm = -200.0;
constexpr double highestDbm = 50.0;

double sUnitDbm(int units) { return s9Dbm - dbPerSUnit * (9 - units); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordCharacter(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || c == '_'; }

// "dB" or "db" after an S9 excess, with or without a space.
std::string_view withoutDecibels(std::string_view text) {
    text = FieldText::trimmed(text);
    if (text.size() >= 2 && FieldText::equalsIgnoringCase(text.substr(text.size() - 2), "db")) {
        text.remove_suffix(2);
    }
    return FieldText::trimmed(text);
}

// The S-meter word starting at `at` of lower-case `text` ("s7", "s9+10", "s9+10 db"),
// and where it ends; nothing when none starts there.
std::optional<std::pair<double, std::size_t>> sMeterWordAt(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at] != 's' || !isDigit(text[at + 1])) return std::nullopt;
    if (at > 0 && isWordCharacter(text[at - 1])) return std::nullopt;
    std::size_t end = at + 2;
    const int units = text[at + 1] - '0';
    if (end < text.size() && isDigit(text[end])) return std::nullopt;  // "s10" is no S-meter word
    if (units == 9 && end + 1 < text.size() && text[end] == '+' && isDigit(text[end + 1])) {
        std::size_t digits = end + 1;
        while (digits < text.size() && isDigit(text[digits])) ++digits;
        const auto over = FieldText::number(text.substr(end + 1, digits - end - 1));
        if (!over) return std::nullopt;
        end = digits;
        return std::pair{s9Dbm + *over, end};
    }
    if (end < text.size() && isWordCharacter(text[end])) return std::nullopt;
    return std::pair{sUnitDbm(units), end};
}

// A number ending just before `unit` (spaces allowed between), as in "-84 dbm".
std::optional<double> numberBefore(std::string_view text, std::size_t unit) {
    std::size_t end = unit;
    while (end > 0 && text[end - 1] == ' ') --end;
    std::size_t start = end;
    while (start > 0 && (isDigit(text[start - 1]) || text[start - 1] == '.')) --start;
    if (start > 0 && (text[start - 1] == '-' || text[start - 1] == '+')) --start;
    if (start == end) return std::nullopt;
    return dbmLevel(text.substr(start, end - start));
}

}  // namespace

std::optional<double> sMeterDbm(std::string_view text) {
    text = withoutDecibels(text);
    if (!text.empty() && (text.front() == 's' || text.front() == 'S')) text.remove_prefix(1);
    if (text.empty() || !isDigit(text.front())) return std::nullopt;
    const int units = text.front() - '0';
    text.remove_prefix(1);
    if (text.empty()) return sUnitDbm(units);
    if (units != 9 || text.front() != '+') return std::nullopt;
    text.remove_prefix(1);
    if (text.empty() || !isDigit(text.front())) return std::nullopt;
    const auto over = FieldText::number(text);
    if (!over || *over > highestDbm - s9Dbm) return std::nullopt;
    return s9Dbm + *over;
}

std::optional<double> rstDbm(std::string_view text) {
    text = FieldText::trimmed(text);
    if (text.size() < 2 || text.size() > 3) return std::nullopt;
    for (const char c : text) {
        if (!isDigit(c)) return std::nullopt;
    }
    const int units = text[1] - '0';
    if (units < 1) return std::nullopt;
    return sUnitDbm(units);
}

std::optional<double> dbmLevel(std::string_view text) {
    text = FieldText::trimmed(text);
    if (text.size() >= 3 && FieldText::equalsIgnoringCase(text.substr(text.size() - 3), "dbm")) {
        text.remove_suffix(3);
    }
    const auto value = FieldText::number(text);
    if (!value || *value < lowestDbm || *value > highestDbm) return std::nullopt;
    return value;
}

std::optional<bool> heardAnswer(std::string_view text) {
    const std::string answer = lowerAscii(FieldText::trimmed(text));
    for (const char* yes : {"yes", "1", "true", "heard", "y"}) {
        if (answer == yes) return true;
    }
    for (const char* no : {"no", "0", "false", "not heard", "n"}) {
        if (answer == no) return false;
    }
    return std::nullopt;
}

std::optional<Observation> readingInText(std::string_view text) {
    const std::string lower = lowerAscii(text);
    for (const char* denial : {"not heard", "no copy", "unheard"}) {
        if (lower.find(denial) != std::string::npos) return Observation{std::nullopt, false};
    }
    for (std::size_t unit = lower.find("dbm"); unit != std::string::npos; unit = lower.find("dbm", unit + 3)) {
        if (const auto level = numberBefore(lower, unit)) return Observation{level, std::nullopt};
    }
    for (std::size_t at = lower.find('s'); at != std::string::npos; at = lower.find('s', at + 1)) {
        if (const auto word = sMeterWordAt(lower, at)) return Observation{word->first, std::nullopt};
    }
    if (lower.find("heard") != std::string::npos) return Observation{std::nullopt, true};
    return std::nullopt;
}

}  // namespace kestrova::SignalReading
