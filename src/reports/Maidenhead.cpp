#include "reports/Maidenhead.h"

#include "geodesy/GeoMath.h"
#include "reports/FieldText.h"

#include <array>

namespace kestrova {

namespace {

// One character pair of a locator: how many values each character takes, and
// the extent of one step in degrees of longitude (latitude is half of it).
struct PairStep {
    bool letters;
    int count;
    double longitudeDegrees;
};

constexpr std::array<PairStep, 5> steps{{
    {true, 18, 20.0},
    {false, 10, 2.0},
    {true, 24, 5.0 / 60.0},
    {false, 10, 0.5 / 60.0},
    {true, 24, 1.25 / 3600.0},
}};

std::optional<int> value(char c, const PairStep& step) {
    int index = -1;
    if (step.letters) {
        if (c >= 'a' && c <= 'z') index = c - 'a';
        if (c >= 'A' && c <= 'Z') index = c - 'A';
    } else if (c >= '0' && c <= '9') {
        index = c - '0';
    }
    if (index < 0 || index >= step.count) return std::nullopt;
    return index;
}

}  // namespace

std::optional<MaidenheadSquare> maidenheadSquare(std::string_view locator) {
    locator = FieldText::trimmed(locator);
    if (locator.size() < 4 || locator.size() > 2 * steps.size() || locator.size() % 2 != 0) return std::nullopt;
    double west = -180.0;
    double south = -90.0;
    double width = 0.0;
    for (std::size_t pair = 0; pair < locator.size() / 2; ++pair) {
        const PairStep& step = steps[pair];
        const auto longitude = value(locator[2 * pair], step);
        const auto latitude = value(locator[2 * pair + 1], step);
        if (!longitude || !latitude) return std::nullopt;
        width = step.longitudeDegrees;
        west += *longitude * width;
        south += *latitude * width / 2.0;
    }
    MaidenheadSquare square;
    square.halfWidthDegrees = width / 2.0;
    square.halfHeightDegrees = width / 4.0;
    square.centre = {south + square.halfHeightDegrees, west + square.halfWidthDegrees};
    // The corner nearer the equator is the farther one.
    const double cornerLatitude = square.centre.latitude >= 0.0 ? south : south + 2.0 * square.halfHeightDegrees;
    square.halfDiagonalMeters = GeoMath::distanceMeters(square.centre, {cornerLatitude, west});
    return square;
}

}  // namespace kestrova
