#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kestrova {

// Replaces `file` with `contents` atomically: the bytes go to a uniquely named
// temporary file (mkstemp) in the same folder, are flushed to disk (fsync), and
// the temporary file is renamed over `file`. Readers and concurrent writers
// (other threads or processes) see the old file or a whole new one, never a torn
// one. The new file is readable by everyone and writable by its owner (0644).
// On failure the temporary file is removed and std::runtime_error is thrown; its
// what() is the reason in words: "the folder can't be written to", "writing
// failed", or the system's description of why the rename failed. Touches only
// `file` and its temporary sibling: safe from any thread.
void writeFileAtomically(const std::filesystem::path& file, std::string_view contents);
void writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> contents);

}  // namespace kestrova
