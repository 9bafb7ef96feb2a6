#include "BoundaryCSV.h"

#include "session/JsonText.h"

#include <algorithm>

namespace kestrova::BoundaryCSV {

namespace {

std::string field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string make(const CoverageResult& result) {
    std::vector<CoverageBand> bands = result.bands;
    std::stable_sort(bands.begin(), bands.end(),
                     [](const CoverageBand& a, const CoverageBand& b) { return a.strength > b.strength; });
    std::string text = "bearing";
    for (const CoverageBand& band : bands) text += "," + field(band.id);
    text += "\n";
    for (const BearingSample& sample : result.bearingSamples) {
        text += JsonText::shortestNumber(sample.bearingDegrees);
        for (const CoverageBand& band : bands) {
            const auto boundary = sample.bandBoundaries.find(band.id);
            text += "," + JsonText::shortestNumber(boundary == sample.bandBoundaries.end() ? 0.0 : boundary->second);
        }
        text += "\n";
    }
    return text;
}

}  // namespace kestrova::BoundaryCSV
