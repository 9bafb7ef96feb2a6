#pragma once

#include "elevation/ElevationTile.h"
#include "elevation/SRTMTileNaming.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrova {

// The most recently used tiles, up to a byte budget (a tile counts by its
// samples' size). A lookup marks its tile as
// used; adding a tile drops the least recently used others until the rest fit (the
// tile just added always stays, even alone over the budget). Tiles go in by value
// and copies share their samples, so a dropped tile lives on with whoever holds a
// copy. Threads: find() may run on several threads at once (the recency it keeps
// is atomic), but not alongside insert(); its owner guards it with a
// reader/writer lock.
class TileMemoryCache {
public:
    using TileCorner = SRTMTileNaming::TileCorner;

    // About 20 tiles of 3601 × 3601 samples.
    static constexpr std::size_t defaultBudgetBytes = std::size_t{512} << 20;

    explicit TileMemoryCache(std::size_t budgetBytes = defaultBudgetBytes) : budgetBytes_(budgetBytes) {}

    // The tile of `corner`, now the most recently used, or null when not held. The
    // pointer is valid until the next insert; copy the tile to keep it longer.
    const ElevationTile* find(const TileCorner& corner) const;

    // Holds `tile` for `corner` (replacing any tile there) as the most recently used,
    // and returns the tiles dropped to make room, so that the owner can let their
    // samples go after releasing its lock.
    [[nodiscard]] std::vector<ElevationTile> insert(const TileCorner& corner, ElevationTile tile);

    bool contains(const TileCorner& corner) const { return entries_.contains(corner); }
    std::size_t heldBytes() const noexcept { return heldBytes_; }
    std::size_t budgetBytes() const noexcept { return budgetBytes_; }

private:
    struct Entry {
        Entry(ElevationTile tile, std::uint64_t use) : tile(std::move(tile)), lastUse(use) {}
        ElevationTile tile;
        mutable std::atomic<std::uint64_t> lastUse;
    };

    ElevationTile dropLeastRecentlyUsedExcept(const TileCorner& keep);

    std::size_t budgetBytes_;
    std::size_t heldBytes_ = 0;
    mutable std::atomic<std::uint64_t> useClock_{0};
    std::unordered_map<TileCorner, Entry> entries_;
};

}  // namespace kestrova
