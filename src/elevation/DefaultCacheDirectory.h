#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrova {

// The per-user tile cache folder: "Tollaven/ElevationCache" under $XDG_DATA_HOME
// (only when set to an absolute path), else under $HOME/.local/share, else under
// `temporaryFolder` when there is no home. Pure: the environment values are arguments.
std::filesystem::path defaultCacheDirectory(std::optional<std::string_view> xdgDataHome,
                                            std::optional<std::string_view> home,
                                            const std::filesystem::path& temporaryFolder);

// The same, from this process's environment and temporary folder. Safe from any
// thread as long as nothing modifies the environment meanwhile.
std::filesystem::path defaultCacheDirectoryForThisUser();

}  // namespace kestrova
