#include "elevation/TileCacheFiles.h"

#include "base/AtomicFile.h"
#include "base/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrova::TileCacheFiles {

namespace {

[[noreturn]] void throwReadError(const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), "Could not read " + file.string());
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

std::optional<MappedFile> mapIfExists(const std::filesystem::path& file) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throwReadError(file);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) throwReadError(file);
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        throwReadError(file);
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size == 0) return MappedFile{};
    // The mapping holds its own reference to the file: the descriptor may close.
    void* start = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd.get(), 0);
    if (start == MAP_FAILED) throwReadError(file);
    return MappedFile{std::shared_ptr<const void>(start, [size](const void* at) { ::munmap(const_cast<void*>(at), size); }),
                      size};
}

bool writeAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) noexcept {
    try {
        writeFileAtomically(file, bytes);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace kestrova::TileCacheFiles
