/*
 * Builds the search list as plain paths without checking that the files exist; the order of the
 * list is the order of preference.
 */
#include "base/ModuleCandidates.h"

#include <system_error>

namespace kestrova {

std::vector<std::filesystem::path> moduleCandidates(const std::filesystem::path& programFolder,
                                                    const std::vector<std::filesystem::path>& relativeFolders,
                                                    const std::string& fileName) {
    // Without a program folder the joined paths would be relative and so searched from the current
    // directory.
    if (programFolder.empty()) return {};
    std::vector<std::filesystem::path> candidates{programFolder / fileName};
    for (const std::filesystem::path& folder : relativeFolders) {
        // "/opt/app/bin" with "../lib/kestrova" and "m.so" gives "/opt/app/lib/kestrova/m.so".
        candidates.push_back((programFolder / folder / fileName).lexically_normal());
    }
    return candidates;
}

std::filesystem::path runningProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace kestrova
