#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrova::RawInflate {

// What one raw-DEFLATE decode produced. `bytesWritten` is 0 on any failure and
// equals the output capacity when the output did not fit; `streamComplete` says
// the final block was reached (so the bytes written are the whole stream).
struct Outcome {
    std::size_t bytesWritten = 0;
    bool streamComplete = false;
};

// One-shot decode of a raw DEFLATE stream (no zlib or gzip wrapper) into `output`.
// Pure apart from a short-lived decompressor of its own: safe from any thread.
Outcome decode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input);

}  // namespace kestrova::RawInflate
