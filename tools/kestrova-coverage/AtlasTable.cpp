#include "AtlasTable.h"

#include "session/CsvText.h"
#include "base/TextFormat.h"
#include "cb/CBBands.h"
#include "session/CBProfile.h"
#include "session/CoverageArea.h"

#include <algorithm>

namespace kestrova::AtlasTable {

namespace {

std::string columnName(const std::string& bandId) { return bandId.substr(bandId.rfind('.') + 1); }

}  // namespace

std::vector<BandFigures> bandFigures(const CoverageResult& result) {
    const std::vector<CoverageBand> bands = bandsStrongestFirst(result.bands);
    const std::vector<CBProfile::BandMetric> metrics = CBProfile::metrics(result);
    std::vector<BandFigures> figures;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        figures.push_back({metrics[b].maxRangeKm, CoverageArea::bandSquareKm(result, bands[b].id)});
    }
    return figures;
}

std::string header() {
    const auto& all = CBBands::all();
    const std::vector<CoverageBand> bands = bandsStrongestFirst({all.begin(), all.end()});
    std::string out = "name,lat,lon";
    for (const auto& band : bands) out += "," + columnName(band.id) + "_reach_km";
    for (const auto& band : bands) out += "," + columnName(band.id) + "_area_km2";
    return out + ",terrain,error\n";
}

std::string line(const Row& row) {
    std::string out = CsvText::textField(row.name);
    out += row.location ? "," + TextFormat::fixed(row.location->latitude, 6) + "," +
                              TextFormat::fixed(row.location->longitude, 6)
                        : std::string(",,");
    const std::size_t bandCount = CBBands::all().size();
    for (std::size_t b = 0; b < bandCount; ++b) {
        out += "," + (b < row.bands.size() ? TextFormat::fixed(row.bands[b].reachKm, 3) : std::string());
    }
    for (std::size_t b = 0; b < bandCount; ++b) {
        out += "," + (b < row.bands.size() ? TextFormat::fixed(row.bands[b].areaSquareKm, 3) : std::string());
    }
    return out + "," + CsvText::textField(row.terrain) + "," + CsvText::textField(row.error) + "\n";
}

}  // namespace kestrova::AtlasTable
