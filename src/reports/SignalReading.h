#pragma once

#include <optional>
#include <string_view>

// Signal readings as operators write them, in dBm on the HF convention the
// contact check prints (S9 = -73 dBm, 6 dB per S-unit). Pure functions that
// never depend on the process locale: thread-safe.
namespace kestrova::SignalReading {

// What one reading says: a level, whether the station was heard, or both.
struct Observation {
    std::optional<double> dbm;
    std::optional<bool> heard;

    friend bool operator==(const Observation&, const Observation&) = default;
};

// "S7", "s9", "S9+10", "S9+20 dB", "S0": -85, -73, -63, -53, -127 dBm. A leading
// "S" is optional; nothing but S0 to S9 and an excess over S9 in dB.
std::optional<double> sMeterDbm(std::string_view text);

// The S-unit of an RS or RST report: its second digit ("57", "599": S7, S9).
// Nothing for a report that isn't 2 or 3 digits or whose S-unit is 0.
std::optional<double> rstDbm(std::string_view text);

// A level in dBm: "-84", "-84.5", "-84 dBm" (a finite number from -200 to 50).
std::optional<double> dbmLevel(std::string_view text);

// yes/no, 1/0, true/false, heard/not heard, in any case.
std::optional<bool> heardAnswer(std::string_view text);

// A reading anywhere in free text, as a waypoint's name holds it: "not heard"
// (or "no copy", "unheard"), a level such as "-84 dBm", an S-meter word such as
// "S7" or "S9+10", or "heard"; the first of these found, in that order. A level
// alone leaves `heard` open.
std::optional<Observation> readingInText(std::string_view text);

}  // namespace kestrova::SignalReading
