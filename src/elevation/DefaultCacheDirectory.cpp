#include "elevation/DefaultCacheDirectory.h"

#include <cstdlib>
#include <system_error>

namespace kestrova {

namespace {

std::filesystem::path cacheSubfolder() { return std::filesystem::path("Tollaven") / "ElevationCache"; }

bool usable(std::optional<std::string_view> folder) {
    return folder && !folder->empty() && std::filesystem::path(*folder).is_absolute();
}

std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string_view(value);
}

}  // namespace

std::filesystem::path defaultCacheDirectory(std::optional<std::string_view> xdgDataHome,
                                            std::optional<std::string_view> home,
                                            const std::filesystem::path& temporaryFolder) {
    if (usable(xdgDataHome)) return std::filesystem::path(*xdgDataHome) / cacheSubfolder();
    if (usable(home)) return std::filesystem::path(*home) / ".local" / "share" / cacheSubfolder();
    return temporaryFolder / cacheSubfolder();
}

std::filesystem::path defaultCacheDirectoryForThisUser() {
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) temporary = "/tmp";
    return defaultCacheDirectory(environment("XDG_DATA_HOME"), environment("HOME"), temporary);
}

}  // namespace kestrova
