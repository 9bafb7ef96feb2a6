#include "support/GzipWriting.h"

#include <zlib.h>

#include <stdexcept>

namespace kestrova::testing::GzipWriting {

namespace {

void appendLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendZeroTerminated(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Runs `input` through a deflate stream with `flush`, appending what comes out.
void deflateInto(z_stream& stream, std::span<const std::uint8_t> input, int flush, std::vector<std::uint8_t>& out) {
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    std::uint8_t chunk[1 << 16];
    do {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        if (deflate(&stream, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    } while (stream.avail_out == 0);
}

}  // namespace

std::vector<std::uint8_t> rawDeflate(std::span<const std::uint8_t> data, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    return out;
}

std::vector<std::uint8_t> gzip(std::span<const std::uint8_t> data, const HeaderFields& fields, int level) {
    std::uint8_t flags = 0;
    if (fields.headerCrc) flags |= 0x02;
    if (fields.extra) flags |= 0x04;
    if (fields.name) flags |= 0x08;
    if (fields.comment) flags |= 0x10;
    std::vector<std::uint8_t> out{0x1F, 0x8B, 8, flags, 0, 0, 0, 0, 0, 3};
    if (fields.extra) {
        out.push_back(static_cast<std::uint8_t>(fields.extra->size() & 0xFF));
        out.push_back(static_cast<std::uint8_t>(fields.extra->size() >> 8));
        out.insert(out.end(), fields.extra->begin(), fields.extra->end());
    }
    if (fields.name) appendZeroTerminated(out, *fields.name);
    if (fields.comment) appendZeroTerminated(out, *fields.comment);
    if (fields.headerCrc) {
        const auto crc = static_cast<std::uint32_t>(crc32(0, out.data(), static_cast<uInt>(out.size())));
        out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        out.push_back(static_cast<std::uint8_t>((crc >> 8) & 0xFF));
    }
    const std::vector<std::uint8_t> deflated = rawDeflate(data, level);
    out.insert(out.end(), deflated.begin(), deflated.end());
    appendLittleEndian32(out, static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))));
    appendLittleEndian32(out, static_cast<std::uint32_t>(data.size()));
    return out;
}

std::vector<std::uint8_t> zeroBomb(std::uint64_t inflatedBytes) {
    // One megabyte of zeros as non-final, byte-aligned deflate blocks; repeating
    // those bytes repeats the megabyte (every back reference still points at zeros).
    constexpr std::size_t blockBytes = 1 << 20;
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    const std::vector<std::uint8_t> zeros(blockBytes, 0);
    std::vector<std::uint8_t> megabyte;
    deflateInto(stream, zeros, Z_SYNC_FLUSH, megabyte);
    std::vector<std::uint8_t> finalBlock;
    deflateInto(stream, {}, Z_FINISH, finalBlock);
    deflateEnd(&stream);

    std::vector<std::uint8_t> out = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    for (std::uint64_t done = 0; done < inflatedBytes; done += blockBytes) {
        out.insert(out.end(), megabyte.begin(), megabyte.end());
    }
    out.insert(out.end(), finalBlock.begin(), finalBlock.end());
    appendLittleEndian32(out, 0);  // CRC32, never checked
    appendLittleEndian32(out, 0);  // ISIZE 0: the decoder sizes its buffer from the hint
    return out;
}

void setTrailerSize(std::vector<std::uint8_t>& gzipFile, std::uint32_t isize) {
    const std::size_t at = gzipFile.size() - 4;
    for (int i = 0; i < 4; ++i) gzipFile[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(isize >> (8 * i));
}

}  // namespace kestrova::testing::GzipWriting
