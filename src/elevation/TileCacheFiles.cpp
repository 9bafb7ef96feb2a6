#include "elevation/TileCacheFiles.h"

#include "base/AtomicFile.h"
#include "base/FileDescriptor.h"

#include <cerrno>
#include <cstdint>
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

// Anonymous memory for `size` bytes (size > 0), its start aligned to a huge page
// when it spans one so that the kernel can back it with huge pages; unmapped by
// the returned owner.
std::shared_ptr<void> anonymousMemory(std::size_t size) {
    constexpr std::size_t hugePage = std::size_t{2} << 20;
    const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = (size + pageSize - 1) / pageSize * pageSize;
    const std::size_t slack = length >= hugePage ? hugePage : 0;
    void* reserved = ::mmap(nullptr, length + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "Could not allocate a tile");
    auto* start = static_cast<char*>(reserved);
    if (slack > 0) {
        // Keep the aligned part of the reservation and give the rest back.
        auto* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + hugePage - 1) & ~(hugePage - 1));
        if (aligned > start) ::munmap(start, static_cast<std::size_t>(aligned - start));
        if (aligned + length < start + length + slack) {
            ::munmap(aligned + length, static_cast<std::size_t>(start + length + slack - (aligned + length)));
        }
        start = aligned;
        // Only advice: without huge pages the copy costs more faults, nothing else.
        ::madvise(start, length, MADV_HUGEPAGE);
    }
    return {start, [length](void* at) { ::munmap(at, length); }};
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

std::optional<PrivateCopy> copyIfExists(const std::filesystem::path& file, std::size_t largest) {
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
    const auto capacity = static_cast<std::size_t>(status.st_size);
    if (capacity == 0 || capacity > largest) return PrivateCopy{nullptr, 0, capacity};
    const std::shared_ptr<void> memory = anonymousMemory(capacity);
    auto* bytes = static_cast<char*>(memory.get());
    std::size_t size = 0;
    while (size < capacity) {
        const ssize_t got = ::read(fd.get(), bytes + size, capacity - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throwReadError(file);
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    return PrivateCopy{memory, size, capacity};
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
