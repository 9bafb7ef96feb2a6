#include "cb/CBPatternFileError.h"
#include "cb/CBPatternFiles.h"
#include "cb/PatternFileText.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kestrova::CBPatternFiles {

namespace {

using PatternFileText::at;
using PatternFileText::fields;
using PatternFileText::number;

// dBi of a half-wave dipole's gain.
constexpr double dipoleGainDbi = 2.15;

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

double gainDbi(const PatternFileText::Line& line, const std::vector<std::string_view>& pieces) {
    if (pieces.size() < 2 || pieces.size() > 3) throw CBPatternFileError(at(line.number) + "GAIN needs a value");
    const double gain = number(pieces[1], "the gain", line.number);
    if (pieces.size() == 2) return gain + dipoleGainDbi;
    const std::string unit = upper(pieces[2]);
    if (unit == "DBI") return gain;
    if (unit == "DBD") return gain + dipoleGainDbi;
    throw CBPatternFileError(at(line.number) + "the gain's unit \"" + std::string(pieces[2]).substr(0, 20)
                             + "\" is neither dBd nor dBi");
}

// The 360 "angle attenuation" lines after a block's heading at `heading`;
// losses relative to the smallest, as dB below the peak.
std::vector<double> block(const std::vector<PatternFileText::Line>& lines, std::size_t heading, std::string_view name) {
    const auto head = fields(lines[heading].text);
    if (head.size() != 2 || head[1] != "360") {
        throw CBPatternFileError(at(lines[heading].number) + std::string(name) + " must be followed by 360");
    }
    if (lines.size() - heading - 1 < 360) {
        throw CBPatternFileError(std::string(name) + " has fewer than 360 lines");
    }
    std::vector<double> losses(360, 0.0);
    std::vector<bool> seen(360, false);
    for (std::size_t i = heading + 1; i <= heading + 360; ++i) {
        const auto& line = lines[i];
        const auto pair = fields(line.text);
        if (pair.size() != 2) throw CBPatternFileError(at(line.number) + "expected an angle and an attenuation");
        const double angle = number(pair[0], "the angle", line.number);
        const double loss = number(pair[1], "the attenuation", line.number);
        if (!(angle >= 0.0 && angle <= 359.0) || angle != static_cast<double>(static_cast<int>(angle))) {
            throw CBPatternFileError(at(line.number) + "the angle " + std::string(pair[0]).substr(0, 20)
                                     + " is not a whole degree from 0 to 359");
        }
        const auto index = static_cast<std::size_t>(angle);
        if (seen[index]) throw CBPatternFileError(at(line.number) + "the angle " + std::string(pair[0]) + " repeats");
        seen[index] = true;
        losses[index] = loss;
    }
    const double smallest = *std::min_element(losses.begin(), losses.end());
    std::vector<double> gains(360);
    std::transform(losses.begin(), losses.end(), gains.begin(),
                   [smallest](double loss) { return std::max(CBAntennaPattern::floorDb, smallest - loss); });
    return gains;
}

}  // namespace

CBAntennaPattern planet(std::string_view text) {
    const auto lines = PatternFileText::contentLines(text);
    std::optional<std::size_t> horizontal, vertical;
    CBAntennaPattern pattern;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto pieces = fields(lines[i].text);
        const std::string key = upper(pieces.front());
        if (key == "HORIZONTAL" || key == "VERTICAL") {
            auto& found = key == "HORIZONTAL" ? horizontal : vertical;
            if (found) throw CBPatternFileError(at(lines[i].number) + "a second " + key + " block");
            found = i;
            i += 360;  // the block's lines are read below
        } else if (key == "GAIN" && !horizontal && !vertical) {
            pattern.peakGainDbi = gainDbi(lines[i], pieces);
        }
    }
    if (!horizontal) throw CBPatternFileError("no HORIZONTAL 360 block");
    pattern.azimuthDb = block(lines, *horizontal, "HORIZONTAL");
    if (vertical) {
        const std::vector<double> downward = block(lines, *vertical, "VERTICAL");
        pattern.elevationDb.resize(CBAntennaPattern::elevationSteps);
        for (int i = 0; i < CBAntennaPattern::elevationSteps; ++i) {
            // Index i is (i - 90) degrees above the horizon; the block counts downward from it.
            const int angle = ((90 - i) % 360 + 360) % 360;
            pattern.elevationDb[static_cast<std::size_t>(i)] = downward[static_cast<std::size_t>(angle)];
        }
        const double largest = *std::max_element(pattern.elevationDb.begin(), pattern.elevationDb.end());
        for (double& gain : pattern.elevationDb) gain = std::max(CBAntennaPattern::floorDb, gain - largest);
    }
    return pattern;
}

}  // namespace kestrova::CBPatternFiles
