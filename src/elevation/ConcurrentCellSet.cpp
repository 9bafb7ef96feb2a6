#include "elevation/ConcurrentCellSet.h"

namespace kestrova {

namespace {

// A slot holds bit 63 (in use), bit 62 (marked), then the latitude and the
// longitude, each offset by 2^30 into 31 bits.
constexpr std::uint64_t inUse = std::uint64_t{1} << 63;
constexpr std::uint64_t markBit = std::uint64_t{1} << 62;
constexpr std::int64_t offset = std::int64_t{1} << 30;
constexpr std::uint64_t fieldMask = (std::uint64_t{1} << 31) - 1;

std::uint64_t encoded(const SRTMTileNaming::TileCorner& cell) {
    return inUse | (static_cast<std::uint64_t>(cell.lat + offset) & fieldMask) << 31 |
           (static_cast<std::uint64_t>(cell.lon + offset) & fieldMask);
}

ConcurrentCellSet::Entry decoded(std::uint64_t slot) {
    return {{static_cast<std::int64_t>(slot >> 31 & fieldMask) - offset, static_cast<std::int64_t>(slot & fieldMask) - offset},
            (slot & markBit) != 0};
}

bool sameCell(std::uint64_t slot, std::uint64_t cell) { return (slot & ~markBit) == cell; }

}  // namespace

ConcurrentCellSet::ConcurrentCellSet(std::size_t capacity)
    : capacity_(capacity), slots_(std::make_unique<std::atomic<std::uint64_t>[]>(capacity)) {}

void ConcurrentCellSet::insert(const TileCorner& cell, bool marked) {
    const std::uint64_t wanted = encoded(cell);
    for (std::size_t i = 0; i < capacity_; ++i) {
        std::uint64_t slot = slots_[i].load(std::memory_order_acquire);
        if (slot == 0) {
            const std::uint64_t value = marked ? wanted | markBit : wanted;
            if (slots_[i].compare_exchange_strong(slot, value, std::memory_order_acq_rel)) return;
            // Another thread took this slot first; `slot` now holds its cell.
        }
        if (sameCell(slot, wanted)) {
            if (marked && (slot & markBit) == 0) slots_[i].fetch_or(markBit, std::memory_order_acq_rel);
            return;
        }
    }
}

bool ConcurrentCellSet::contains(const TileCorner& cell) const {
    const std::uint64_t wanted = encoded(cell);
    for (std::size_t i = 0; i < capacity_; ++i) {
        const std::uint64_t slot = slots_[i].load(std::memory_order_acquire);
        if (slot == 0) return false;
        if (sameCell(slot, wanted)) return true;
    }
    return false;
}

std::vector<ConcurrentCellSet::Entry> ConcurrentCellSet::entries() const {
    std::vector<Entry> cells;
    for (std::size_t i = 0; i < capacity_; ++i) {
        const std::uint64_t slot = slots_[i].load(std::memory_order_acquire);
        if (slot == 0) break;
        cells.push_back(decoded(slot));
    }
    return cells;
}

}  // namespace kestrova
