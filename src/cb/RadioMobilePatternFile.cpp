#include "cb/CBPatternFileError.h"
#include "cb/CBPatternFiles.h"
#include "cb/PatternFileText.h"

#include <algorithm>
#include <string>

namespace kestrova::CBPatternFiles {

namespace {

// Each plane relative to its own largest value, as the format intends.
void normalise(std::vector<double>& plane) {
    const double largest = *std::max_element(plane.begin(), plane.end());
    for (double& gain : plane) gain = std::max(CBAntennaPattern::floorDb, gain - largest);
}

}  // namespace

CBAntennaPattern radioMobile(std::string_view text) {
    const auto lines = PatternFileText::contentLines(text);
    const std::size_t count = lines.size();
    if (count != 360 && count != 541 && count != 720) {
        throw CBPatternFileError("has " + std::to_string(count)
                                 + " values; a Radio Mobile pattern has 360, 541 or 720, one a line");
    }
    std::vector<double> values;
    values.reserve(count);
    for (const auto& line : lines) {
        const auto pieces = PatternFileText::fields(line.text);
        if (pieces.size() != 1) throw CBPatternFileError(PatternFileText::at(line.number) + "expected one gain in dB");
        values.push_back(PatternFileText::number(pieces[0], "the gain", line.number, true));
    }
    CBAntennaPattern pattern;
    pattern.azimuthDb.assign(values.begin(), values.begin() + 360);
    normalise(pattern.azimuthDb);
    if (count > 360) {
        // Line 361 + k is 90 - k degrees above the horizon: the front half is k = 0..180.
        pattern.elevationDb.resize(CBAntennaPattern::elevationSteps);
        for (std::size_t k = 0; k < CBAntennaPattern::elevationSteps; ++k) {
            pattern.elevationDb[CBAntennaPattern::elevationSteps - 1 - k] = values[360 + k];
        }
        normalise(pattern.elevationDb);
    }
    return pattern;
}

}  // namespace kestrova::CBPatternFiles
