#include "elevation/TileMemoryCache.h"

namespace kestrova {

const ElevationTile* TileMemoryCache::find(const TileCorner& corner) {
    const auto found = entries_.find(corner);
    if (found == entries_.end()) return nullptr;
    found->second.lastUse = ++useClock_;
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
    entries_.emplace(corner, Entry{std::move(tile), ++useClock_});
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
        if (oldest == entries_.end() || entry->second.lastUse < oldest->second.lastUse) oldest = entry;
    }
    ElevationTile tile = std::move(oldest->second.tile);
    heldBytes_ -= tile.byteCount();
    entries_.erase(oldest);
    return tile;
}

}  // namespace kestrova
