#include "elevation/TileMemoryCache.h"

namespace kestrova {

const ElevationTile* TileMemoryCache::find(const TileCorner& corner) const {
    const auto found = entries_.find(corner);
    if (found == entries_.end()) return nullptr;
    // Lookups mostly ask the tile asked last: only a change of tile moves the clock,
    // so concurrent readers of one tile write nothing shared.
    std::atomic<std::uint64_t>& lastUse = found->second.lastUse;
    if (lastUse.load(std::memory_order_relaxed) != useClock_.load(std::memory_order_relaxed)) {
        lastUse.store(useClock_.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    return &found->second.tile;
}

std::vector<ElevationTile> TileMemoryCache::insert(const TileCorner& corner, ElevationTile tile) {
    std::vector<ElevationTile> dropped;
    const std::size_t bytes = tile.byteCount();
    if (const auto old = entries_.find(corner); old != entries_.end()) {
        dropped.push_back(old->second.tile);
        heldBytes_ -= old->second.tile.byteCount();
        entries_.erase(old);
    }
    entries_.try_emplace(corner, std::move(tile), useClock_.fetch_add(1, std::memory_order_relaxed) + 1);
    heldBytes_ += bytes;
    while (heldBytes_ > budgetBytes_ && entries_.size() > 1) dropped.push_back(dropLeastRecentlyUsedExcept(corner));
    return dropped;
}

// A linear search: the budget holds a few dozen tiles at most, and this runs once
// per tile loaded, next to reading or downloading megabytes.
ElevationTile TileMemoryCache::dropLeastRecentlyUsedExcept(const TileCorner& keep) {
    auto oldest = entries_.end();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->first == keep) continue;
        const auto lastUse = [](const auto& e) { return e->second.lastUse.load(std::memory_order_relaxed); };
        if (oldest == entries_.end() || lastUse(entry) < lastUse(oldest)) oldest = entry;
    }
    ElevationTile tile = std::move(oldest->second.tile);
    heldBytes_ -= tile.byteCount();
    entries_.erase(oldest);
    return tile;
}

}  // namespace kestrova
