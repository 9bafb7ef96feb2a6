#pragma once

#include <optional>
#include <string>
#include <string_view>

// The small text steps every report reader takes on a field. Pure functions
// that never depend on the process locale: thread-safe.
namespace kestrova::FieldText {

// Without leading and trailing spaces, tabs and line ends.
std::string_view trimmed(std::string_view text);

// The whole (trimmed) text as a finite number, "." the decimal mark; a leading
// "+" is taken.
std::optional<double> number(std::string_view text);

// `text` in double quotes as a message names it: control characters (line ends
// included) as spaces, and cut to 40 bytes with "..." after, so that one bad
// field keeps its message to one short line.
std::string quoted(std::string_view text);

// Whether the two texts are equal ignoring ASCII case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kestrova::FieldText
