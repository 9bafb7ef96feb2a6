#pragma once

#include <string>
#include <string_view>
#include <vector>

// File names made from station names for the files of a batch. Pure functions:
// thread-safe.
namespace kestrova::StationFileNames {

// What stands for the station's name in a file name pattern.
inline constexpr std::string_view placeholder = "{name}";
// The longest stem made from a name, in bytes (file names allow 255).
inline constexpr std::size_t maxStemBytes = 80;

// `name` made safe as (part of) a file name on any common system: ASCII letters,
// digits, "-", "_" and "." stay, as do letters beyond ASCII; blanks, other
// punctuation, control and invisible characters become "_" (one for a run);
// "_", "-" and "." are trimmed from both ends (no hidden files, nothing read as
// an option); a device name of Windows (CON, NUL, COM1, ...) gets a "_"; the
// stem is cut to maxStemBytes at a character boundary. An empty result is
// "station". `name` is UTF-8 (bytes that are not become "_").
std::string safeStem(std::string_view name);

// `pattern` with every placeholder replaced by `stem`.
std::string expand(std::string_view pattern, std::string_view stem);

// One stem per name, in order: safeStem(name), or when any file it gives
// through `patterns` is already taken (ignoring ASCII case, as some file systems
// do) by `reserved` or an earlier station, the first free of "stem-2",
// "stem-3", ... Each name costs about one look-up, however many repeat.
std::vector<std::string> uniqueStems(const std::vector<std::string>& names, const std::vector<std::string>& patterns,
                                     const std::vector<std::string>& reserved);

}  // namespace kestrova::StationFileNames
