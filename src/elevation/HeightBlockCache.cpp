#include "elevation/HeightBlockCache.h"

namespace kestrova {

const HeightBlockCache::Entry* HeightBlockCache::used(const Key& key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    // Only a change of block moves the clock, so concurrent readers of one block
    // write nothing shared.
    std::atomic<std::uint64_t>& lastUse = found->second.lastUse;
    if (lastUse.load(std::memory_order_relaxed) != useClock_.load(std::memory_order_relaxed)) {
        lastUse.store(useClock_.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    return &found->second;
}

const HeightBlock* HeightBlockCache::find(const Key& key) const {
    const Entry* entry = used(key);
    return entry != nullptr ? entry->block.get() : nullptr;
}

std::shared_ptr<const HeightBlock> HeightBlockCache::shared(const Key& key) const {
    const Entry* entry = used(key);
    return entry != nullptr ? entry->block : nullptr;
}

std::vector<std::shared_ptr<const HeightBlock>> HeightBlockCache::insert(const Key& key,
                                                                         std::shared_ptr<const HeightBlock> block) {
    std::vector<std::shared_ptr<const HeightBlock>> dropped;
    if (const auto old = entries_.find(key); old != entries_.end()) {
        heldBytes_ -= old->second.block->byteCount();
        dropped.push_back(std::move(old->second.block));
        entries_.erase(old);
    }
    heldBytes_ += block->byteCount();
    entries_.try_emplace(key, std::move(block), useClock_.fetch_add(1, std::memory_order_relaxed) + 1);
    // A linear search per block dropped: the budget holds a few hundred blocks,
    // and this runs once per block read from a file.
    while (heldBytes_ > budgetBytes_ && entries_.size() > 1) {
        auto oldest = entries_.end();
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->first == key) continue;
            const auto lastUse = [](const auto& e) { return e->second.lastUse.load(std::memory_order_relaxed); };
            if (oldest == entries_.end() || lastUse(entry) < lastUse(oldest)) oldest = entry;
        }
        heldBytes_ -= oldest->second.block->byteCount();
        dropped.push_back(std::move(oldest->second.block));
        entries_.erase(oldest);
    }
    return dropped;
}

}  // namespace kestrova
