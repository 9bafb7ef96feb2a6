#pragma once

#include "session/CsvText.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// One row of a stations file, ready to run. Plain value.
struct BatchStation {
    std::size_t line = 0;  // where the row starts in the file
    std::string name;
    // The row's own options ("--lat", "36.5", ...), read after the command line's.
    std::vector<std::string> arguments;
    // Why the row can't be run, or empty.
    std::string error;

    friend bool operator==(const BatchStation&, const BatchStation&) = default;
};

// A stations file that can't be used at all; what() is one line. Immutable value.
struct StationsFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The stations of a CSV file's records: the first is the header, whose column
// names (any case, in any order) are "name" and the station options without
// their dashes, "-" written "_" (lat, lon, category, antenna, mount_height_m,
// power_w, power_mode, channel, rx_height_m, model, profile, pattern_file and the others
// batchUsageText lists). Each later record is a station whose non-empty cells
// become options. A row fails (its error set, the others unaffected) when its
// field count differs from the header's, or when it has no lat or lon and no
// profile gives the location (`commandLineProfile`: the command line names one).
// Throws StationsFileError when there is no header, or the header lacks name, or
// lat and lon (unless it has profile), or names an unknown, empty or repeated
// column. Pure: safe from any thread.
std::vector<BatchStation> batchStations(const std::vector<CsvText::Record>& records, bool commandLineProfile);

}  // namespace kestrova
