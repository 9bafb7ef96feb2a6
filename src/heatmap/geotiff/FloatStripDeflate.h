#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One strip of a Float32 TIFF as its file holds it with the floating-point
// predictor (3) and deflate (compression 8): each row's bytes in planes, most
// significant first, each byte the difference to the one before it, the whole
// strip a zlib stream. Functions: pure, safe from any thread.
namespace kestrova::FloatStripDeflate {

// The predictor applied to one row of `samples`, into `row` (4 bytes a sample).
void predicted(std::span<const float> samples, std::span<std::uint8_t> row);

// The rows of `samples` (`columns` each) predicted and deflated at zlib's
// default level (6). Throws std::bad_alloc when memory runs out.
std::vector<std::uint8_t> compressed(std::span<const float> samples, int columns);

}  // namespace kestrova::FloatStripDeflate
