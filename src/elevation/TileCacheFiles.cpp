#include "elevation/TileCacheFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrova::TileCacheFiles {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

[[noreturn]] void throwReadError(const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), "Could not read " + file.string());
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readIfExists(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        throwReadError(file);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) throwReadError(file);

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0));
    std::size_t filled = 0;
    std::uint8_t chunk[1 << 16];
    // Fills the buffer sized from fstat, then keeps reading in case the file grew.
    for (;;) {
        const bool inBuffer = filled < bytes.size();
        std::uint8_t* target = inBuffer ? bytes.data() + filled : chunk;
        const std::size_t room = inBuffer ? bytes.size() - filled : sizeof chunk;
        const ssize_t got = ::read(fd.get(), target, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throwReadError(file);
        if (got == 0) break;
        if (inBuffer) {
            filled += static_cast<std::size_t>(got);
        } else {
            bytes.insert(bytes.end(), chunk, chunk + got);
            filled = bytes.size();
        }
    }
    bytes.resize(filled);
    return bytes;
}

bool writeAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) noexcept {
    try {
        std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
        FileDescriptor fd(::mkstemp(temporary.data()));
        if (fd.get() < 0) return false;
        // mkstemp makes the file private (0600); a cache tile is ordinary data.
        const bool written = ::fchmod(fd.get(), 0644) == 0 && writeAll(fd.get(), bytes) &&
                             ::fsync(fd.get()) == 0 && ::close(fd.release()) == 0;
        if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
            ::unlink(temporary.c_str());
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace kestrova::TileCacheFiles
