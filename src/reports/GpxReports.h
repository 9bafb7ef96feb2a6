#pragma once

#include "reports/ReportFile.h"

#include <string_view>

namespace kestrova {

// Reads the waypoints (<wpt lat=".." lon="..">) of a GPX file into `file`, one
// report per waypoint whose name, description or comment holds a reading ("S7",
// "-84 dBm", "not heard", as SignalReading::readingInText finds it), its name
// the waypoint's, its time the <time> element's. A waypoint without a valid
// position or a reading is a problem named by its number. Throws
// ReportFileError for text without a <gpx> element. Pure: thread-safe.
void readGpx(std::string_view text, ReportFile& file);

}  // namespace kestrova
