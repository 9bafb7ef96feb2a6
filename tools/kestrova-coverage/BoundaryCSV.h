#pragma once

#include "engine/CoverageResult.h"

#include <string>

// The per-bearing band boundaries as CSV, for spreadsheets and for comparing
// runs. Pure function: thread-safe.
namespace kestrova::BoundaryCSV {

// A header "bearing" followed by the band ids, strongest band first (equal
// strengths keep their order), then one row per bearing sample in stored order:
// the bearing in degrees and each band's boundary in metres (0 where the sample
// lacks the band). Numbers are the shortest text that reads back to the same
// double; a field holding a comma, a quote or a line break is quoted. Lines end
// in "\n". Throws std::domain_error for a non-finite number.
std::string make(const CoverageResult& result);

}  // namespace kestrova::BoundaryCSV
