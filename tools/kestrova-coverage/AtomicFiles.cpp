#include "AtomicFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <system_error>
#include <unistd.h>

namespace kestrova {

namespace {

std::string reason(int error) { return std::system_category().message(error); }

// Creates a new file beside `target` that no other writer can be using, and
// returns its path with the open descriptor.
std::pair<std::filesystem::path, int> createTemporary(const std::filesystem::path& target) {
    std::random_device entropy;
    std::uniform_int_distribution<unsigned long> digits(0, 0xffffffffUL);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(digits(entropy));
        const std::filesystem::path candidate = folder / name;
        const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) return {candidate, descriptor};
        if (errno != EEXIST) throw OutputFileError(target, reason(errno));
    }
    throw OutputFileError(target, "no free temporary name in its folder");
}

void writeWhole(const std::filesystem::path& target, int descriptor, const std::string& contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t count = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            throw OutputFileError(target, reason(errno));
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(descriptor) != 0) throw OutputFileError(target, reason(errno));
}

}  // namespace

void writeFilesAtomically(const std::vector<OutputFile>& files) {
    std::vector<std::filesystem::path> temporaries;
    const auto removeTemporaries = [&temporaries] {
        for (const auto& temporary : temporaries) ::unlink(temporary.c_str());
    };
    try {
        for (const OutputFile& file : files) {
            if (file.path.filename().empty()) throw OutputFileError(file.path, "not a file name");
            auto [temporary, descriptor] = createTemporary(file.path);
            temporaries.push_back(temporary);
            try {
                writeWhole(file.path, descriptor, file.contents);
            } catch (...) {
                ::close(descriptor);
                throw;
            }
            if (::close(descriptor) != 0) throw OutputFileError(file.path, reason(errno));
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (::rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) {
                throw OutputFileError(files[i].path, reason(errno));
            }
            temporaries[i].clear();
        }
    } catch (...) {
        removeTemporaries();
        throw;
    }
}

}  // namespace kestrova
