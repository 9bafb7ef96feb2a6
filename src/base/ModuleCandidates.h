#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where a program looks for the modules it loads on first use. Functions: safe
// from any thread.
namespace kestrova {

// Where to look for a module file named `fileName`, in order: beside the running
// program (a build tree), then in each of `relativeFolders` taken from the
// program's folder (an installed tree, e.g. "../lib/kestrova").
std::vector<std::filesystem::path> moduleCandidates(const std::filesystem::path& programFolder,
                                                    const std::vector<std::filesystem::path>& relativeFolders,
                                                    const std::string& fileName);

// The folder of the running program's file (/proc/self/exe), or an empty path
// when the system can't tell.
std::filesystem::path runningProgramFolder();

}  // namespace kestrova
