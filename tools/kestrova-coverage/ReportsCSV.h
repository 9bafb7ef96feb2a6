#pragma once

#include "reports/ScoredReport.h"

#include <span>
#include <string>

namespace kestrova {

// The --reports-csv file: a header and one row per report, "name,lat,lon,
// distance_km,bearing_deg,observed_dbm,heard," then "<model>_dbm" for every
// model by its command name, then "used,why_not"; a report without a name is
// named by its place in the file ("line 4"). Levels have one decimal as
// the contact report prints them; a model's cell is empty where it gives no
// level. Pure: thread-safe.
std::string reportsCSV(std::span<const ScoredReport> reports);

}  // namespace kestrova
