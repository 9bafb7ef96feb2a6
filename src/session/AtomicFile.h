#pragma once

#include <filesystem>
#include <string_view>

namespace kestrova {

// Writes `contents` under a temporary name next to `file` and renames it over
// `file`, so readers see the old file or the whole new one, never a part. On
// failure the temporary file is removed and std::runtime_error is thrown with a
// readable reason. Touches only `file` and its temporary sibling: calls for
// different files may run on different threads.
void writeFileAtomically(const std::filesystem::path& file, std::string_view contents);

}  // namespace kestrova
