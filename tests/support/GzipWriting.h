#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrova::testing::GzipWriting {

// Optional gzip header fields; each one present sets its flag bit.
struct HeaderFields {
    std::optional<std::string> extra;    // FEXTRA payload (XLEN is its size)
    std::optional<std::string> name;     // FNAME, written zero-terminated
    std::optional<std::string> comment;  // FCOMMENT, written zero-terminated
    bool headerCrc = false;              // FHCRC
};

// A raw DEFLATE stream (no wrapper) of `data`, made with zlib at `level` (1 fast … 9 small).
std::vector<std::uint8_t> rawDeflate(std::span<const std::uint8_t> data, int level = 1);

// A single-member gzip file: header with `fields`, the raw DEFLATE stream, CRC32
// and ISIZE of `data`. Pure: safe from any thread.
std::vector<std::uint8_t> gzip(std::span<const std::uint8_t> data, const HeaderFields& fields = {}, int level = 1);

// A gzip file of a few hundred kilobytes that inflates to at least `inflatedBytes`
// zero bytes; its trailer claims an uncompressed size of 0 (and its CRC32 is 0).
std::vector<std::uint8_t> zeroBomb(std::uint64_t inflatedBytes);

// Overwrites the trailer's ISIZE (the last four bytes, little-endian).
void setTrailerSize(std::vector<std::uint8_t>& gzipFile, std::uint32_t isize);

}  // namespace kestrova::testing::GzipWriting
