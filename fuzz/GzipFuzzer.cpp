// Feeds arbitrary bytes to the gzip decoder as if they were a downloaded tile body.
// The first two bytes pick the size hint (kept small so that every retry stays
// cheap); the rest is the body. The decoder must either return a non-empty result
// shorter than 8 x the hint, or throw its one error.
#include "elevation/ElevationError.h"
#include "elevation/GzipDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::int64_t sizeHint = data[0] | data[1] << 8;
    const std::span<const std::uint8_t> body(data + 2, size - 2);
    try {
        const auto output = kestrova::GzipDecoder::decompress(body, sizeHint);
        if (output.empty() || output.size() >= 8 * static_cast<std::uint64_t>(sizeHint)) std::abort();
    } catch (const kestrova::ElevationError& error) {
        if (error.errorCase() != kestrova::ElevationError::Case::decompressionFailed) std::abort();
    }
    return 0;
}
