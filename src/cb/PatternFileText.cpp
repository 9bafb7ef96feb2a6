#include "cb/PatternFileText.h"

#include "cb/CBPatternFileError.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kestrova::PatternFileText {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::vector<Line> contentLines(std::string_view text) {
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= maxLines) {
        throw CBPatternFileError("more than " + std::to_string(maxLines) + " lines, far more than a pattern has");
    }
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty() || number == 0) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (std::any_of(line.begin(), line.end(), [](char c) { return !isBlank(c); })) {
            lines.push_back({number, line});
        }
        if (end == std::string_view::npos) break;
    }
    return lines;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> pieces;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        std::size_t j = i;
        while (j < line.size() && !isBlank(line[j])) ++j;
        if (j > i) pieces.push_back(line.substr(i, j - i));
        i = j;
    }
    return pieces;
}

double number(std::string_view field, std::string_view what, int lineNumber, bool decimalComma) {
    std::string copy(field);
    if (decimalComma) std::replace(copy.begin(), copy.end(), ',', '.');
    // from_chars takes no leading '+'; the formats' writers sometimes do.
    const std::size_t start = !copy.empty() && copy.front() == '+' ? 1 : 0;
    double value = 0.0;
    const char* first = copy.data() + start;
    const char* last = copy.data() + copy.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc{} || end != last || first == last || !std::isfinite(value)) {
        const std::string shown = field.size() > 20 ? std::string(field.substr(0, 20)) + "..." : std::string(field);
        throw CBPatternFileError(at(lineNumber) + std::string(what) + " \"" + shown + "\" is not a number");
    }
    return value;
}

std::string at(int lineNumber) { return "line " + std::to_string(lineNumber) + ": "; }

}  // namespace kestrova::PatternFileText
