#include "elevation/ElevationTile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

namespace kestrova {

namespace {

// The side of the square grid that `byteCount` bytes of 16-bit samples make, or none.
std::optional<std::int64_t> gridSide(std::size_t byteCount) {
    if (byteCount % 2 != 0) return std::nullopt;
    const std::size_t count = byteCount / 2;
    const auto side = static_cast<std::int64_t>(std::round(std::sqrt(static_cast<double>(count))));
    if (side < 2 || static_cast<std::size_t>(side * side) != count) return std::nullopt;
    return side;
}

}  // namespace

std::optional<ElevationTile> ElevationTile::fromRawBigEndianData(std::int64_t swLatitude,
                                                                 std::int64_t swLongitude,
                                                                 std::span<const std::uint8_t> raw) {
    const auto side = gridSide(raw.size());
    if (!side) return std::nullopt;
    // Every element is written below, so the array is not zero-filled first.
    auto samples = std::make_shared_for_overwrite<std::int16_t[]>(raw.size() / 2);
    std::memcpy(samples.get(), raw.data(), raw.size());
    return ElevationTile(swLatitude, swLongitude, *side, std::move(samples));
}

std::optional<ElevationTile> ElevationTile::adoptingRawBigEndianData(std::int64_t swLatitude,
                                                                     std::int64_t swLongitude,
                                                                     std::unique_ptr<std::int16_t[]> storage,
                                                                     std::size_t byteCount) {
    const auto side = gridSide(byteCount);
    if (!side) return std::nullopt;
    return ElevationTile(swLatitude, swLongitude, *side, std::shared_ptr<const std::int16_t[]>(std::move(storage)));
}

std::optional<ElevationTile> ElevationTile::sharingRawBigEndianData(std::int64_t swLatitude,
                                                                    std::int64_t swLongitude,
                                                                    std::shared_ptr<const void> owner,
                                                                    std::span<const std::uint8_t> raw) {
    const auto side = gridSide(raw.size());
    if (!side || reinterpret_cast<std::uintptr_t>(raw.data()) % alignof(std::int16_t) != 0) return std::nullopt;
    // Shares the owner's count and points at its bytes.
    std::shared_ptr<const std::int16_t[]> samples(std::move(owner), reinterpret_cast<const std::int16_t*>(raw.data()));
    return ElevationTile(swLatitude, swLongitude, *side, std::move(samples));
}

namespace {

// Truncates toward zero and limits to [0, last]; NaN lands on 0.
std::int64_t gridIndex(double fractional, std::int64_t last) {
    const double truncated = std::trunc(fractional);
    if (!(truncated >= 0.0)) return 0;
    if (truncated >= static_cast<double>(last)) return last;
    return static_cast<std::int64_t>(truncated);
}

double aboveSeaLevel(std::int16_t sample) { return sample > 0 ? static_cast<double>(sample) : 0.0; }

}  // namespace

// The four samples around a point and the point's place between them.
struct ElevationTile::Surroundings {
    std::int64_t r0, c0, r1, c1;
    double fr, fc;
};

ElevationTile::Surroundings ElevationTile::surroundings(double latitude, double longitude) const noexcept {
    const std::int64_t last = sideLength_ - 1;
    const double g = static_cast<double>(last);
    const double r = ((static_cast<double>(swLatitude_) - latitude) + 1.0) * g;
    const double c = (longitude - static_cast<double>(swLongitude_)) * g;
    const std::int64_t r0 = gridIndex(r, last);
    const std::int64_t c0 = gridIndex(c, last);
    return {r0, c0, std::min(r0 + 1, last), std::min(c0 + 1, last), r - static_cast<double>(r0),
            c - static_cast<double>(c0)};
}

double ElevationTile::interpolatedElevation(double latitude, double longitude) const noexcept {
    const auto [r0, c0, r1, c1, fr, fc] = surroundings(latitude, longitude);
    const double v00 = aboveSeaLevel(sample(r0, c0));
    const double v01 = aboveSeaLevel(sample(r0, c1));
    const double v10 = aboveSeaLevel(sample(r1, c0));
    const double v11 = aboveSeaLevel(sample(r1, c1));
    return (1.0 - fr) * ((1.0 - fc) * v00 + fc * v01) + fr * ((1.0 - fc) * v10 + fc * v11);
}

bool ElevationTile::leansOnVoid(double latitude, double longitude) const noexcept {
    const auto [r0, c0, r1, c1, fr, fc] = surroundings(latitude, longitude);
    const auto isVoid = [&](std::int64_t row, std::int64_t column, double weight) {
        return weight > 0.0 && sample(row, column) == voidMarker;
    };
    return isVoid(r0, c0, (1.0 - fr) * (1.0 - fc)) || isVoid(r0, c1, (1.0 - fr) * fc) ||
           isVoid(r1, c0, fr * (1.0 - fc)) || isVoid(r1, c1, fr * fc);
}

std::ostream& operator<<(std::ostream& out, const ElevationTile& tile) {
    return out << "ElevationTile{sw " << tile.swLatitude() << "," << tile.swLongitude() << " side "
               << tile.sideLength() << "}";
}

}  // namespace kestrova
