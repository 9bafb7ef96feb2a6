#include "heatmap/geotiff/FloatStripDeflate.h"

#include <libdeflate.h>

#include <bit>
#include <memory>
#include <new>

namespace kestrova::FloatStripDeflate {

namespace {

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

}  // namespace

void predicted(std::span<const float> samples, std::span<std::uint8_t> row) {
    const std::size_t count = samples.size();
    // The planes, most significant byte first, whatever the machine's byte order.
    for (std::size_t i = 0; i < count; ++i) {
        const auto bits = std::bit_cast<std::uint32_t>(samples[i]);
        row[i] = static_cast<std::uint8_t>(bits >> 24);
        row[count + i] = static_cast<std::uint8_t>(bits >> 16);
        row[2 * count + i] = static_cast<std::uint8_t>(bits >> 8);
        row[3 * count + i] = static_cast<std::uint8_t>(bits);
    }
    // Horizontal differences over the whole row, across the planes' seams, as readers undo them.
    for (std::size_t i = row.size(); i-- > 1;) row[i] = static_cast<std::uint8_t>(row[i] - row[i - 1]);
}

std::vector<std::uint8_t> compressed(std::span<const float> samples, int columns) {
    const auto width = static_cast<std::size_t>(columns);
    std::vector<std::uint8_t> planes(samples.size() * sizeof(float));
    for (std::size_t start = 0; start < samples.size(); start += width) {
        predicted(samples.subspan(start, width), std::span(planes).subspan(start * sizeof(float), width * sizeof(float)));
    }
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(6));
    if (!compressor) throw std::bad_alloc();
    std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(compressor.get(), planes.size()));
    // The bound always suffices, so the size is never 0.
    out.resize(libdeflate_zlib_compress(compressor.get(), planes.data(), planes.size(), out.data(), out.size()));
    return out;
}

}  // namespace kestrova::FloatStripDeflate
