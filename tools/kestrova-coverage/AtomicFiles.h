#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// One file to write, with its whole contents.
struct OutputFile {
    std::filesystem::path path;
    std::string contents;
};

// A file that could not be written; what() is "<path>: <reason>". Immutable value.
class OutputFileError : public std::runtime_error {
public:
    OutputFileError(std::filesystem::path file, const std::string& reason)
        : std::runtime_error(file.string() + ": " + reason), file_(std::move(file)) {}

    const std::filesystem::path& file() const noexcept { return file_; }

private:
    std::filesystem::path file_;
};

// Writes every file whole under a fresh temporary name in its own folder, and
// only when all of them are written renames them over their targets. On a
// failure before the renames, every temporary is removed and no target is
// touched; then throws OutputFileError. (A rename that fails after others
// succeeded leaves those renamed; renames within one folder practically never
// fail.) Touches only the named files and their
// temporaries, so calls for different files may run on different threads.
void writeFilesAtomically(const std::vector<OutputFile>& files);

}  // namespace kestrova
