#include "HexColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrova::HexColor {

namespace {

std::string hex(std::initializer_list<double> components) {
    std::string text;
    for (double component : components) {
        char buffer[3];
        std::snprintf(buffer, sizeof buffer, "%02x", byteOf(component));
        text += buffer;
    }
    return text;
}

}  // namespace

int byteOf(double component) {
    if (std::isnan(component)) return 0;
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

std::string rgb(const ColorRGBA& color) { return "#" + hex({color.r, color.g, color.b}); }

std::string kmlABGR(const ColorRGBA& color) { return hex({color.a, color.b, color.g, color.r}); }

}  // namespace kestrova::HexColor
