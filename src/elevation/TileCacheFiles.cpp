#include "elevation/TileCacheFiles.h"

#include <cerrno>
#include <cstring>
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

std::optional<FileContents> readIfExists(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throwReadError(file);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) throwReadError(file);

    // Sized from fstat and filled by read(), so never zero-filled first; grows if
    // the file turns out longer than fstat said.
    const auto allocate = [](std::size_t bytes) { return std::make_unique_for_overwrite<std::int16_t[]>((bytes + 1) / 2); };
    std::size_t capacity = static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0) + 1;
    FileContents contents{allocate(capacity), 0};
    for (;;) {
        if (contents.size == capacity) {
            capacity *= 2;
            auto larger = allocate(capacity);
            std::memcpy(larger.get(), contents.storage.get(), contents.size);
            contents.storage = std::move(larger);
        }
        auto* end = reinterpret_cast<char*>(contents.storage.get()) + contents.size;
        const ssize_t got = ::read(fd.get(), end, capacity - contents.size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throwReadError(file);
        if (got == 0) break;
        contents.size += static_cast<std::size_t>(got);
    }
    return contents;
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
