#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>

namespace kestrova {

// One 1° × 1° SRTM cell: a square grid of heights in metres, row 0 on the
// northern edge, column 0 on the western edge. The samples are kept as the file
// has them (big-endian) and each is put in the machine's order when read, so a
// tile can be its cache file's bytes as read, undecoded. Immutable; copies share
// the samples, so a tile is safe to share and read from any number of threads.
class ElevationTile {
public:
    // A tile of `.hgt` bytes (big-endian signed 16-bit samples, northern row
    // first), copied. No tile when the byte count is not that of a square grid of
    // at least 2 × 2.
    static std::optional<ElevationTile> fromRawBigEndianData(std::int64_t swLatitude,
                                                             std::int64_t swLongitude,
                                                             std::span<const std::uint8_t> rawBigEndianData);

    // The same for bytes held in 16-bit storage (as TileCacheFiles reads a file):
    // the tile takes the storage over, so a 26 MB tile is never copied.
    static std::optional<ElevationTile> adoptingRawBigEndianData(std::int64_t swLatitude, std::int64_t swLongitude,
                                                                 std::unique_ptr<std::int16_t[]> storage,
                                                                 std::size_t byteCount);

    // The same for bytes that `owner` keeps alive (a cache file's copy): the tile
    // reads them where they are and holds `owner` as long as any copy lives. No
    // tile when the bytes are not 2-byte aligned either.
    static std::optional<ElevationTile> sharingRawBigEndianData(std::int64_t swLatitude, std::int64_t swLongitude,
                                                                std::shared_ptr<const void> owner,
                                                                std::span<const std::uint8_t> rawBigEndianData);

    std::int64_t swLatitude() const noexcept { return swLatitude_; }
    std::int64_t swLongitude() const noexcept { return swLongitude_; }
    std::int64_t sideLength() const noexcept { return sideLength_; }
    // The memory the samples take (or map): two bytes each.
    std::size_t byteCount() const noexcept { return static_cast<std::size_t>(2 * sideLength_ * sideLength_); }

    // Bilinear height from the four surrounding samples; samples at or below 0
    // (sea level and the -32768 void marker) count as 0. Reads exactly four samples,
    // never allocates; indices are limited to the grid whatever the point.
    double interpolatedElevation(double latitude, double longitude) const noexcept;

    // True when a sample that weighs in interpolatedElevation at this point is the
    // void marker (-32768), which it reads as 0 m.
    bool leansOnVoid(double latitude, double longitude) const noexcept;

    static constexpr std::int16_t voidMarker = -32768;

    // The sample at (row, column), both in [0, sideLength), in the machine's order.
    std::int16_t sample(std::int64_t row, std::int64_t column) const noexcept {
        const auto bigEndian = static_cast<std::uint16_t>(samples_[static_cast<std::size_t>(row * sideLength_ + column)]);
        return static_cast<std::int16_t>(__builtin_bswap16(bigEndian));
    }

private:
    struct Surroundings;
    Surroundings surroundings(double latitude, double longitude) const noexcept;

    ElevationTile(std::int64_t swLatitude, std::int64_t swLongitude, std::int64_t sideLength,
                  std::shared_ptr<const std::int16_t[]> samples)
        : swLatitude_(swLatitude), swLongitude_(swLongitude), sideLength_(sideLength),
          samples_(std::move(samples)) {}

    std::int64_t swLatitude_;
    std::int64_t swLongitude_;
    std::int64_t sideLength_;
    std::shared_ptr<const std::int16_t[]> samples_;  // big-endian
};

std::ostream& operator<<(std::ostream& out, const ElevationTile& tile);

}  // namespace kestrova
