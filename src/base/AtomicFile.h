#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kestrova {

// When a written file is safe from a power cut. `synced`: before the call
// returns (fsync before the rename). `deferred`: once the caller syncs its file
// system (syncFileSystemOf); until then a power cut may leave the new file empty
// or short, though readers and an interrupted process still see the old file or
// the whole new one. Many small files written `deferred` and synced once cost one
// flush instead of one each.
enum class FileDurability { synced, deferred };

// Replaces `file` with `contents` atomically: the bytes go to a uniquely named
// temporary file (mkstemp) in the same folder, are flushed to disk (fsync), and
// the temporary file is renamed over `file` (without the flush when `durability`
// is deferred). Readers and concurrent writers
// (other threads or processes) see the old file or a whole new one, never a torn
// one. The new file is readable by everyone and writable by its owner (0644).
// On failure the temporary file is removed and std::runtime_error is thrown; its
// what() is the reason in words: "the folder can't be written to", "writing
// failed", or the system's description of why the rename failed. Touches only
// `file` and its temporary sibling: safe from any thread.
void writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                         FileDurability durability = FileDurability::synced);
void writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> contents,
                         FileDurability durability = FileDurability::synced);

// Flushes everything written to the file system that holds `folder` (syncfs),
// so that files written `deferred` are safe from a power cut. Throws
// std::runtime_error with the system's reason when the folder can't be opened or
// the flush fails. Safe from any thread.
void syncFileSystemOf(const std::filesystem::path& folder);

}  // namespace kestrova
