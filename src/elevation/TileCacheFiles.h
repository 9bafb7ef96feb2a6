#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kestrova::TileCacheFiles {

// A whole file's bytes, held in 16-bit storage so that a tile can take the
// storage over as it is (ElevationTile::adoptingRawBigEndianData).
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

// A whole file mapped read-only into memory (shared with the page cache, so a
// warm file is neither read nor copied); unmapped when the last copy of
// `mapping` goes. The cache's files are only ever replaced by renaming a new
// file over them (writeAtomically), so a mapped file keeps its contents and size
// for as long as it is mapped. An empty file maps to no bytes.
struct MappedFile {
    std::shared_ptr<const void> mapping;
    std::size_t size = 0;
    std::span<const std::uint8_t> bytes() const { return {static_cast<const std::uint8_t*>(mapping.get()), size}; }
};

// The file mapped, or nothing when no file of that name exists. Any other failure
// to open or map throws std::system_error with the system's own description.
std::optional<MappedFile> mapIfExists(const std::filesystem::path& file);

// Replaces `file` with `bytes` as writeFileAtomically does. A cache file that
// can't be written is no error: this returns false (leaving no temporary file
// behind) when anything fails.
bool writeAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) noexcept;

// Free functions over the file system: safe from any thread.

}  // namespace kestrova::TileCacheFiles
