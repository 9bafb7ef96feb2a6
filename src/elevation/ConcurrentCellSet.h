#pragma once

#include "elevation/SRTMTileNaming.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrova {

// A set of up to `capacity` 1° cells, each with a mark, kept in a fixed table of
// atomic slots so that many threads add and look up cells without a lock (a
// lookup reads only the slots in use, so the common case, a cell already there,
// costs a few shared reads). Cells beyond the capacity are not kept.
// Threads: thread-safe; every operation is lock-free.
class ConcurrentCellSet {
public:
    using TileCorner = SRTMTileNaming::TileCorner;

    struct Entry {
        TileCorner cell;
        bool marked = false;
    };

    explicit ConcurrentCellSet(std::size_t capacity = 512);

    // Adds `cell`; a cell already there keeps its place and gains the mark when
    // `marked`. Precondition: both coordinates of the cell are within ±2^30.
    void insert(const TileCorner& cell, bool marked);
    bool contains(const TileCorner& cell) const;

    // The cells in the order they were first added (a snapshot).
    std::vector<Entry> entries() const;

private:
    std::size_t capacity_;
    std::unique_ptr<std::atomic<std::uint64_t>[]> slots_;  // 0: empty
};

}  // namespace kestrova
