#pragma once

#include <array>
#include <cmath>

namespace kestrova::Hillshade {

// Where the light comes from: azimuth clockwise from north, altitude above the
// horizon, both in degrees.
struct Sun {
    double azimuthDegrees = 315.0;
    double altitudeDegrees = 45.0;
};

// The unit vector toward the sun, in east, north, up.
struct SunVector {
    double east = 0.0;
    double north = 0.0;
    double up = 1.0;
};

// Rise of the ground in metres per metre, toward the east and toward the north.
struct Gradient {
    double eastward = 0.0;
    double northward = 0.0;
};

SunVector towardSun(const Sun& sun);

// Horn's gradient over a 3 × 3 window of heights in metres, row-major with the
// northern row first and the western column first. `westToEastMeters` is the
// ground distance from the western to the eastern column, `southToNorthMeters`
// from the southern to the northern row; a distance of 0 (a window one sample
// wide) gives no slope along that axis.
inline Gradient hornGradient(const std::array<double, 9>& h, double westToEastMeters, double southToNorthMeters) {
    // Horn's weights: 1, 2, 1 across the far side minus the near side.
    Gradient gradient;
    if (westToEastMeters > 0.0) {
        gradient.eastward = ((h[2] + 2.0 * h[5] + h[8]) - (h[0] + 2.0 * h[3] + h[6])) / (4.0 * westToEastMeters);
    }
    if (southToNorthMeters > 0.0) {
        gradient.northward = ((h[0] + 2.0 * h[1] + h[2]) - (h[6] + 2.0 * h[7] + h[8])) / (4.0 * southToNorthMeters);
    }
    return gradient;
}

// Brightness of ground with this gradient in the light from `sun`: the cosine of
// the angle between the ground's normal and the sun, 0 for ground facing away.
// Flat ground gives the sine of the sun's altitude.
inline double illumination(const Gradient& gradient, const SunVector& sun) {
    // The ground's upward normal (-dz/dx, -dz/dy, 1) against the sun's direction.
    const double dot = -gradient.eastward * sun.east - gradient.northward * sun.north + sun.up;
    const double cosine =
        dot / std::sqrt(gradient.eastward * gradient.eastward + gradient.northward * gradient.northward + 1.0);
    if (!(cosine > 0.0)) return 0.0;  // facing away, or not a number
    return cosine < 1.0 ? cosine : 1.0;
}

inline double illumination(const Gradient& gradient, const Sun& sun) { return illumination(gradient, towardSun(sun)); }

// Pure functions: safe from any thread.

}  // namespace kestrova::Hillshade
