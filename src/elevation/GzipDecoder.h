#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kestrova::GzipDecoder {

// Decompresses a single-member gzip file held whole in memory. The output buffer
// starts at the larger of the trailer's ISIZE (or `sizeHint` when ISIZE is 0) and
// `sizeHint`, and is retried at 2, 4 and 8 times that size; a decode that fills the
// buffer exactly counts as not fitting. No buffer larger than 8 × `sizeHint` is
// ever allocated. Neither CRC is checked. Throws ElevationError::decompressionFailed
// on any failure, never returns partial output. Stateless: safe from any thread.
std::vector<std::uint8_t> decompress(std::span<const std::uint8_t> data, std::int64_t sizeHint);

}  // namespace kestrova::GzipDecoder
