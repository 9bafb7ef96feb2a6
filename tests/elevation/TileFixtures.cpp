#include "TileFixtures.h"

#include <zlib.h>

#include <cmath>
#include <stdexcept>

namespace kestrova::testing {

namespace {

// Runs `input` through a deflate stream with `flush`, appending what comes out.
void deflateInto(z_stream& stream, std::span<const std::uint8_t> input, int flush, std::vector<std::uint8_t>& out) {
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    std::uint8_t chunk[1 << 16];
    do {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        const int status = ::deflate(&stream, flush);
        if (status == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    } while (stream.avail_out == 0);
}

void appendLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> syntheticTileBytes(int side, int seed) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(side) * side * 2);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const double height = 350.0 + 250.0 * std::sin((row + 37.0 * seed) / 60.0) *
                                              std::cos((column - 23.0 * seed) / 85.0) +
                                  50.0 * std::sin((row + column) / 9.0);
            const bool isVoid = (row * 7 + column * 13 + seed) % 997 == 0;
            const auto sample = static_cast<std::uint16_t>(isVoid ? -32768 : static_cast<int>(height));
            bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
            bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        }
    }
    return bytes;
}

std::vector<std::uint8_t> gzipped(std::span<const std::uint8_t> data) {
    z_stream stream{};
    // 15 window bits + 16 asks zlib for the gzip container.
    if (::deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::vector<std::uint8_t> out;
    deflateInto(stream, data, Z_FINISH, out);
    ::deflateEnd(&stream);
    return out;
}

std::vector<std::uint8_t> gzipBomb(std::uint64_t inflatedBytes) {
    // One megabyte of zeros as non-final, byte-aligned deflate blocks; repeating
    // those bytes repeats the megabyte (every back reference still points at zeros).
    constexpr std::size_t blockBytes = 1 << 20;
    z_stream stream{};
    if (::deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    const std::vector<std::uint8_t> zeros(blockBytes, 0);
    std::vector<std::uint8_t> megabyte;
    deflateInto(stream, zeros, Z_SYNC_FLUSH, megabyte);
    std::vector<std::uint8_t> finalBlock;
    deflateInto(stream, {}, Z_FINISH, finalBlock);
    ::deflateEnd(&stream);

    std::vector<std::uint8_t> out = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    for (std::uint64_t done = 0; done < inflatedBytes; done += blockBytes) {
        out.insert(out.end(), megabyte.begin(), megabyte.end());
    }
    out.insert(out.end(), finalBlock.begin(), finalBlock.end());
    appendLittleEndian32(out, 0);  // CRC32, never checked
    appendLittleEndian32(out, 0);  // ISIZE 0: the decoder sizes its buffer from the hint
    return out;
}

}  // namespace kestrova::testing
