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

// A whole file copied into memory of the process's own (anonymous pages, which
// the kernel is asked to back with huge pages, so a 26 MB tile costs a dozen
// page faults rather than six thousand); freed when the last copy of `memory`
// goes. Unlike a mapping of the file, shared or private, the copy cannot be cut
// off: truncating or rewriting the file in place, whoever does it, would make a
// mapping's pages fault (SIGBUS) and kill the process. An empty file gives no
// bytes.
struct PrivateCopy {
    std::shared_ptr<const void> memory;
    std::size_t size = 0;      // of the bytes held
    std::size_t fileSize = 0;  // the file's length when opened
    std::span<const std::uint8_t> bytes() const { return {static_cast<const std::uint8_t*>(memory.get()), size}; }
};

// The file's bytes up to the size it had when opened (fewer when it shrinks
// meanwhile), or nothing when no file of that name exists. A file longer than
// `largest` bytes is not read (no bytes held), so that no stray huge file takes
// the memory. Any other failure to open, read or allocate throws
// std::system_error with the system's own description.
std::optional<PrivateCopy> copyIfExists(const std::filesystem::path& file, std::size_t largest);

// Replaces `file` with `bytes` as writeFileAtomically does. A cache file that
// can't be written is no error: this returns false (leaving no temporary file
// behind) when anything fails.
bool writeAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) noexcept;

// Free functions over the file system: safe from any thread.

}  // namespace kestrova::TileCacheFiles
