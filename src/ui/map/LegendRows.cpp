#include "ui/map/LegendRows.h"

#include <algorithm>

namespace kestrova::LegendRows {

double swatchOpacity(double bandOpacity) { return std::min(1.0, bandOpacity + 0.4); }

std::vector<LegendRow> rows(const std::vector<CoverageBand>& bands) {
    const std::vector<CoverageBand> ordered = bandsStrongestFirst(bands);
    std::vector<LegendRow> out;
    out.reserve(ordered.size());
    for (const auto& band : ordered) {
        ColorRGBA swatch = band.colorRGBA;
        swatch.a = swatchOpacity(swatch.a);
        out.push_back(LegendRow{swatch, band.label});
    }
    return out;
}

}  // namespace kestrova::LegendRows
