#pragma once

#include "elevation/HeightBlock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kestrova {

// The most recently used blocks of heights of the terrain files, up to a byte
// budget: adding a block drops the least recently used others until the rest
// fit (the block just added always stays). A dropped block lives on with whoever
// still holds it. Threads: find() may run on several threads at once (the recency
// it keeps is atomic), but not alongside insert(); its owner guards it with a
// reader/writer lock.
class HeightBlockCache {
public:
    // A block of one file: the file's number and the block's number in its grid.
    struct Key {
        std::uint32_t file = 0;
        std::int64_t block = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(key.file) << 40) ^
                                              static_cast<std::uint64_t>(key.block));
        }
    };

    // About ten one-arc-second 1° cells as 32-bit heights.
    static constexpr std::size_t defaultBudgetBytes = std::size_t{512} << 20;

    explicit HeightBlockCache(std::size_t budgetBytes = defaultBudgetBytes) : budgetBytes_(budgetBytes) {}

    // The block of `key`, now the most recently used, or null when not held. The
    // pointer is valid until the next insert.
    const HeightBlock* find(const Key& key) const;

    // The same block shared, for use after the owner's lock is let go; null when not held.
    std::shared_ptr<const HeightBlock> shared(const Key& key) const;

    // Holds `block` for `key` as the most recently used and returns the blocks
    // dropped to make room, for the owner to let go after releasing its lock.
    [[nodiscard]] std::vector<std::shared_ptr<const HeightBlock>> insert(const Key& key,
                                                                         std::shared_ptr<const HeightBlock> block);

    std::size_t heldBytes() const noexcept { return heldBytes_; }

private:
    struct Entry {
        Entry(std::shared_ptr<const HeightBlock> block, std::uint64_t use) : block(std::move(block)), lastUse(use) {}
        std::shared_ptr<const HeightBlock> block;
        mutable std::atomic<std::uint64_t> lastUse;
    };

    // The entry of `key`, now the most recently used, or null when not held.
    const Entry* used(const Key& key) const;

    std::size_t budgetBytes_;
    std::size_t heldBytes_ = 0;
    mutable std::atomic<std::uint64_t> useClock_{0};
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace kestrova
