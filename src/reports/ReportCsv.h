#pragma once

#include "reports/ReportFile.h"

#include <string_view>

namespace kestrova {

// Reads a CSV file of reports into `file`: a header row of column names (any
// case, any order): lat and lon, or one coordinates column in the coordinate
// text the form takes; at least one of dbm, s_meter (S0 to S9, S9+10...) and
// heard (yes/no, 1/0); optionally name, time, rx_height_m and notes. Fields may
// be quoted ("52.1, 4.3"), with "" for a quote inside. A row without a valid
// position or reading, or longer than maximumLineBytes, is a problem named by
// its line. Throws ReportFileError when the header lacks the position or
// reading columns. Pure: thread-safe.
void readReportCsv(std::string_view text, ReportFile& file);

}  // namespace kestrova
