#include "elevation/GzipDecoder.h"

#include "elevation/ElevationError.h"
#include "elevation/RawInflate.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace kestrova::GzipDecoder {

namespace {

constexpr std::uint8_t flagExtra = 0x04;
constexpr std::uint8_t flagName = 0x08;
constexpr std::uint8_t flagComment = 0x10;
constexpr std::uint8_t flagHeaderCrc = 0x02;
constexpr int attempts = 4;

[[noreturn]] void fail() { throw ElevationError::decompressionFailed(); }

// Skips a zero-terminated string starting at p; runs to size + 1 when unterminated.
std::size_t skipString(std::span<const std::uint8_t> data, std::size_t p) {
    if (p >= data.size()) return p + 1;
    const auto zero = std::find(data.begin() + static_cast<std::ptrdiff_t>(p), data.end(), 0);
    if (zero == data.end()) return data.size() + 1;
    return static_cast<std::size_t>(zero - data.begin()) + 1;
}

// Returns the offset of the compressed data.
std::size_t walkHeader(std::span<const std::uint8_t> data) {
    if (data.size() < 19) fail();
    if (data[0] != 0x1F || data[1] != 0x8B || data[2] != 8) fail();
    const std::uint8_t flags = data[3];
    std::size_t p = 10;
    if (flags & flagExtra) {
        if (data.size() < 12) fail();
        p = 12 + (static_cast<std::size_t>(data[10]) | static_cast<std::size_t>(data[11]) << 8);
    }
    if (flags & flagName) p = skipString(data, p);
    if (flags & flagComment) p = skipString(data, p);
    if (flags & flagHeaderCrc) p += 2;
    if (p >= data.size() - 8) fail();
    return p;
}

std::uint32_t trailerSize(std::span<const std::uint8_t> data) {
    const std::size_t at = data.size() - 4;
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
           static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> decompress(std::span<const std::uint8_t> data, std::int64_t sizeHint) {
    const std::size_t start = walkHeader(data);
    const std::uint64_t hint = sizeHint > 0 ? static_cast<std::uint64_t>(sizeHint) : 0;
    const std::uint32_t isize = trailerSize(data);
    const std::uint64_t base = std::max<std::uint64_t>(isize != 0 ? isize : hint, hint);
    // A hostile trailer may announce up to 4 GiB; nothing above this is allocated.
    const std::uint64_t maxCapacity = 8 * hint;
    const auto input = data.subspan(start, data.size() - 8 - start);

    std::vector<std::uint8_t> output;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::uint64_t capacity = base << attempt;
        if (capacity == 0 || capacity > maxCapacity) fail();
        try {
            output.clear();
            output.shrink_to_fit();
            output.resize(static_cast<std::size_t>(capacity));
        } catch (const std::bad_alloc&) {
            fail();
        } catch (const std::length_error&) {
            fail();
        }
        const RawInflate::Outcome outcome = RawInflate::decode(output, input);
        const std::size_t n = outcome.bytesWritten;
        // A decode that fails before filling this buffer fails the same way in a larger one.
        if (n == 0) fail();
        const bool fitted = n < capacity;
        // A complete stream that exactly filled this buffer is what the next, twice
        // as large attempt would return, so that attempt's result is known already.
        const bool nextAttemptKnown = !fitted && outcome.streamComplete && attempt + 1 < attempts &&
                                      2 * capacity <= maxCapacity;
        if (fitted || nextAttemptKnown) {
            output.resize(n);
            return output;
        }
    }
    fail();
}

}  // namespace kestrova::GzipDecoder
