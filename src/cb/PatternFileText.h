#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text pieces every pattern file format shares: lines, blank-separated
// fields and strict numbers. Errors are CBPatternFileError. Pure functions:
// thread-safe.
namespace kestrova::PatternFileText {

// No pattern format needs more lines than this; a longer text is refused before
// it is split, so that a huge file costs no more than its scan.
inline constexpr std::size_t maxLines = 4096;

struct Line {
    int number = 0;  // 1-based, as an editor shows it
    std::string_view text;
};

// The lines that hold more than blanks, without their line ends.
std::vector<Line> contentLines(std::string_view text);

// The blank- or tab-separated fields of a line.
std::vector<std::string_view> fields(std::string_view line);

// The whole field as a finite decimal number ("1e-3" and, where
// `decimalComma`, "-6,3" too); anything else (NaN, inf, "12abc") throws
// naming `what` and the line.
double number(std::string_view field, std::string_view what, int lineNumber, bool decimalComma = false);

// "line N: " for the start of a reason.
std::string at(int lineNumber);

}  // namespace kestrova::PatternFileText
