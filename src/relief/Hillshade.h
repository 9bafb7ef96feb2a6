#pragma once

#include <array>

namespace kestrova::Hillshade {

// Where the light comes from: azimuth clockwise from north, altitude above the
// horizon, both in degrees.
struct Sun {
    double azimuthDegrees = 315.0;
    double altitudeDegrees = 45.0;
};

// Rise of the ground in metres per metre, toward the east and toward the north.
struct Gradient {
    double eastward = 0.0;
    double northward = 0.0;
};

// Horn's gradient over a 3 × 3 window of heights in metres, row-major with the
// northern row first and the western column first. `westToEastMeters` is the
// ground distance from the western to the eastern column, `southToNorthMeters`
// from the southern to the northern row; a distance of 0 (a window one sample
// wide) gives no slope along that axis.
Gradient hornGradient(const std::array<double, 9>& heights, double westToEastMeters, double southToNorthMeters);

// Brightness of ground with this gradient under `sun`: the cosine of the angle
// between the ground's normal and the sun, 0 for ground facing away. Flat ground
// gives the sine of the sun's altitude.
double illumination(const Gradient& gradient, const Sun& sun);

// Pure functions: safe from any thread.

}  // namespace kestrova::Hillshade
