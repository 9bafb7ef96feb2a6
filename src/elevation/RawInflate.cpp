#include "elevation/RawInflate.h"

#include <libdeflate.h>

#include <memory>

namespace kestrova::RawInflate {

namespace {

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

Outcome decode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input) {
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) return {};
    std::size_t written = 0;
    switch (libdeflate_deflate_decompress(decompressor.get(), input.data(), input.size(), output.data(),
                                          output.size(), &written)) {
    case LIBDEFLATE_SUCCESS:
        return {written, true};
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        return {output.size(), false};
    default:
        return {};
    }
}

}  // namespace kestrova::RawInflate
