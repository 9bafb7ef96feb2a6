#pragma once

#include "engine/CoverageBand.h"
#include "heatmap/HeatMapColors.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrova::HeatMapLegendPicture {

// A PNG legend for the heat map: `title`, then one row per band, strongest
// first, a swatch in the colour the heat map gives a level 10 dB above the
// band's minimum, and the band's label; on a white card. Needs a
// QGuiApplication for its fonts, though no display (the offscreen platform
// will do); throws std::runtime_error without one or when the PNG can't be
// made. Safe from any thread once the application exists; concurrent calls
// draw one at a time.
std::vector<std::uint8_t> png(std::span<const CoverageBand> bands, const std::string& title);

// One row of a legend of swatches: its colour and its label. Plain value.
struct Swatch {
    HeatMapRgba color;
    std::string label;
};

// The same card with `title` over one row per swatch, in their order: a
// network's stations and their colours. Needs and throws as png() does.
std::vector<std::uint8_t> swatchesPng(std::span<const Swatch> swatches, const std::string& title);

}  // namespace kestrova::HeatMapLegendPicture
