#pragma once

#include "base/AtomicFile.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace kestrova {

// Writes `contents()` to `file` atomically when a file is asked for; a failure is
// reported on `err` as one line and gives false. Safe from any thread that owns `err`.
bool exportFile(const std::optional<std::filesystem::path>& file, const std::function<std::string()>& contents,
                std::ostream& err, FileDurability durability = FileDurability::synced);

}  // namespace kestrova
