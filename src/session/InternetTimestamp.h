#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// UTC timestamps in the internet date-time form YYYY-MM-DDTHH:MM:SSZ, worked out
// with calendar arithmetic only: the process time zone and locale play no part.
// Pure functions: thread-safe.
namespace kestrova::InternetTimestamp {

// Throws std::domain_error for a time outside the years 0000...9999.
std::string format(std::chrono::sys_seconds time);

// Exactly 20 characters of the form above, a real calendar date, hours 00-23,
// minutes and seconds 00-59, upper-case T and Z; anything else gives none.
std::optional<std::chrono::sys_seconds> parse(std::string_view text);

}  // namespace kestrova::InternetTimestamp
