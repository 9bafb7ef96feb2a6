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

void setTrailerSize(std::vector<std::uint8_t>& gzipFile, std::uint32_t isize) {
    const std::size_t at = gzipFile.size() - 4;
    for (int i = 0; i < 4; ++i) gzipFile[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(isize >> (8 * i));
}

}  // namespace kestrova::testing::GzipWriting
