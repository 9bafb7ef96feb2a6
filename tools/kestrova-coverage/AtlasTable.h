#pragma once

#include "engine/CoverageResult.h"
#include "geodesy/GeoCoordinate.h"

#include <optional>
#include <string>
#include <vector>

// The table of a batch, atlas.csv: one row per station, in the order of the
// stations file. Plain values and pure functions: thread-safe.
namespace kestrova::AtlasTable {

// Per band, strongest first: the farthest reach (km) and the area covered (km²).
struct BandFigures {
    double reachKm = 0.0;
    double areaSquareKm = 0.0;

    friend bool operator==(const BandFigures&, const BandFigures&) = default;
};

struct Row {
    std::string name;
    std::optional<GeoCoordinate> location;  // none when the row gave none that can be used
    std::vector<BandFigures> bands;          // empty for a station that failed
    std::string terrain;                     // the run's terrain notice, or empty
    std::string error;                       // why the station failed, or empty

    friend bool operator==(const Row&, const Row&) = default;
};

// The figures of a finished run, strongest band first (CBProfile::metrics'
// order): the largest boundary and CoverageArea::bandSquareKm.
std::vector<BandFigures> bandFigures(const CoverageResult& result);

// "name,lat,lon,strong_reach_km,good_reach_km,marginal_reach_km,strong_area_km2,...,terrain,error":
// a column per CB band, named by the end of its id, strongest first.
std::string header();

// One line of the table, ending in "\n": the location with six decimals, reach
// and area with three, empty cells where a failed station has none; the text
// cells (name, terrain, error) as CsvText::textField writes them, so that a
// spreadsheet runs none of them as a formula.
std::string line(const Row& row);

}  // namespace kestrova::AtlasTable
