#pragma once

#include "cb/CBAntennaPattern.h"

#include <optional>
#include <string_view>

// Readers of the antenna pattern file formats, from the file's text. Each
// returns a pattern whose planes have their largest gain at 0 dB, or throws
// CBPatternFileError with the first reason the text is not a pattern. Pure
// functions: thread-safe.
namespace kestrova::CBPatternFiles {

// SPLAT!'s `.az`: a line with the rotation (degrees true), then "azimuth field"
// lines with the azimuth (0 to 360 degrees) and the relative field (0 to 1,
// taken relative to the largest given); headings between are interpolated.
// With `elevation`, its `.el` beside it: a line "tilt tilt-azimuth", then
// "angle field" lines with the angle below the horizon (-10 to 90 degrees); the
// cut is lowered by the mechanical tilt and held at its end values beyond them.
CBAntennaPattern splat(std::string_view azimuth, std::optional<std::string_view> elevation = std::nullopt);

// Radio Mobile's `.ant`: one relative gain in dB a line (a decimal comma is
// taken), 360 lines of the horizontal plane from the front clockwise, then
// either nothing, 181 lines of the vertical plane from +90 (up) to -90 degrees,
// or 360 lines from +90 round through the back.
CBAntennaPattern radioMobile(std::string_view text);

// MSI Planet (`.msi`, `.pln`): "KEY value" lines, among them `GAIN g [dBd|dBi]`
// (dBd unless it says dBi), then `HORIZONTAL 360` and `VERTICAL 360`, each with
// 360 "angle attenuation" lines (0 to 359 degrees, the loss in dB below the
// peak); the horizontal from the front clockwise, the vertical from the horizon
// downward.
CBAntennaPattern planet(std::string_view text);

}  // namespace kestrova::CBPatternFiles
