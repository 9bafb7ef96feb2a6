#include "cb/CBPatternFileError.h"
#include "cb/CBPatternFiles.h"
#include "cb/PatternFileText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace kestrova::CBPatternFiles {

namespace {

using PatternFileText::at;
using PatternFileText::fields;
using PatternFileText::number;

struct Points {
    std::vector<double> header;
    std::map<double, double> fieldAtAngle;  // the last of repeated angles counts
};

Points readPoints(std::string_view text, std::size_t headerFields, std::string_view headerName, double lowest,
                  double highest) {
    const auto lines = PatternFileText::contentLines(text);
    if (lines.empty()) throw CBPatternFileError("the file is empty");
    Points points;
    const auto head = fields(lines.front().text);
    if (head.size() != headerFields) {
        throw CBPatternFileError(at(lines.front().number) + "the first line must hold only the " + std::string(headerName));
    }
    for (const auto piece : head) points.header.push_back(number(piece, headerName, lines.front().number));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const auto pair = fields(line.text);
        if (pair.size() != 2) throw CBPatternFileError(at(line.number) + "expected an angle and a field");
        const double angle = number(pair[0], "the angle", line.number);
        const double field = number(pair[1], "the field", line.number);
        if (angle < lowest || angle > highest) {
            throw CBPatternFileError(at(line.number) + "the angle " + std::string(pair[0]) + " is outside "
                                     + std::to_string(static_cast<int>(lowest)) + " to "
                                     + std::to_string(static_cast<int>(highest)) + " degrees");
        }
        if (field < 0.0) {
            throw CBPatternFileError(at(line.number) + "the field " + std::string(pair[1]) + " is negative");
        }
        points.fieldAtAngle[angle] = field;
    }
    if (points.fieldAtAngle.empty()) throw CBPatternFileError("the file holds no pattern points");
    const auto largest = std::max_element(points.fieldAtAngle.begin(), points.fieldAtAngle.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    if (!(largest->second > 0.0)) throw CBPatternFileError("every field is zero");
    return points;
}

// Fields on the whole-degree grid as dB below the grid's largest, which becomes
// 0 dB even when the file's own peak lies between two degrees.
std::vector<double> relativeDb(const std::vector<double>& fields) {
    const double largest = *std::max_element(fields.begin(), fields.end());
    if (!(largest > 0.0)) throw CBPatternFileError("the field is zero at every whole degree");
    std::vector<double> gains(fields.size(), CBAntennaPattern::floorDb);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] > 0.0) gains[i] = std::max(CBAntennaPattern::floorDb, 20.0 * std::log10(fields[i] / largest));
    }
    return gains;
}

// The field at `angle`, linear between the neighbouring points; `wraps` joins
// the last point to the first across 360 degrees, otherwise the ends hold.
double interpolated(const std::map<double, double>& points, double angle, bool wraps) {
    auto above = points.lower_bound(angle);
    if (above != points.end() && above->first == angle) return above->second;
    double upperAngle = 0.0, upperField = 0.0, lowerAngle = 0.0, lowerField = 0.0;
    if (above == points.end()) {
        if (!wraps) return points.rbegin()->second;
        upperAngle = points.begin()->first + 360.0;
        upperField = points.begin()->second;
    } else {
        upperAngle = above->first;
        upperField = above->second;
    }
    if (above == points.begin()) {
        if (!wraps) return points.begin()->second;
        lowerAngle = points.rbegin()->first - 360.0;
        lowerField = points.rbegin()->second;
    } else {
        const auto below = std::prev(above);
        lowerAngle = below->first;
        lowerField = below->second;
    }
    if (!(upperAngle > lowerAngle)) return lowerField;
    const double t = (angle - lowerAngle) / (upperAngle - lowerAngle);
    return lowerField + t * (upperField - lowerField);
}

}  // namespace

CBAntennaPattern splat(std::string_view azimuth, std::optional<std::string_view> elevation) {
    CBAntennaPattern pattern;
    Points az = readPoints(azimuth, 1, "rotation", 0.0, 360.0);
    // 360 degrees is north again.
    if (const auto full = az.fieldAtAngle.find(360.0); full != az.fieldAtAngle.end()) {
        az.fieldAtAngle.try_emplace(0.0, full->second);
        az.fieldAtAngle.erase(full);
    }
    pattern.fileRotationDegrees = std::fmod(std::fmod(az.header[0], 360.0) + 360.0, 360.0);
    std::vector<double> fields(CBAntennaPattern::azimuthSteps);
    for (int i = 0; i < CBAntennaPattern::azimuthSteps; ++i) {
        fields[static_cast<std::size_t>(i)] = interpolated(az.fieldAtAngle, i, true);
    }
    pattern.azimuthDb = relativeDb(fields);
    if (!elevation) return pattern;

    try {
        const Points el = readPoints(*elevation, 2, "tilt and its azimuth", -10.0, 90.0);
        const double tilt = el.header[0];
        if (std::fabs(tilt) > 90.0) throw CBPatternFileError("the tilt " + std::to_string(tilt) + " is beyond 90 degrees");
        std::vector<double> fields(CBAntennaPattern::elevationSteps);
        for (int i = 0; i < CBAntennaPattern::elevationSteps; ++i) {
            // Index i is (i - 90) degrees above the horizon, the file's angles are below it.
            fields[static_cast<std::size_t>(i)] = interpolated(el.fieldAtAngle, 90.0 - i - tilt, false);
        }
        pattern.elevationDb = relativeDb(fields);
    } catch (const CBPatternFileError& error) {
        throw CBPatternFileError(std::string("elevation file: ") + error.what());
    }
    return pattern;
}

}  // namespace kestrova::CBPatternFiles
