#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kestrova::TileCacheFiles {

// A whole file's bytes, held in 16-bit storage so that a tile can take the
// storage over and decode its samples in place (ElevationTile::adoptingRawBigEndianData).
struct FileContents {
    std::unique_ptr<std::int16_t[]> storage;
    std::size_t size = 0;
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(storage.get()), size};
    }
};

// The whole file, or nothing when no file of that name exists. Any other failure
// to open or read throws std::system_error with the system's own description.
std::optional<FileContents> readIfExists(const std::filesystem::path& file);

// Replaces `file` with `bytes` atomically: the bytes go to a uniquely named
// temporary file in the same folder, are flushed to disk, and the temporary file is
// renamed over the target. Readers and concurrent writers (other threads or
// processes) see either the old file or a complete new one, never a torn one.
// Returns false (leaving no temporary file behind) when anything fails.
bool writeAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) noexcept;

// Free functions over the file system: safe from any thread.

}  // namespace kestrova::TileCacheFiles
