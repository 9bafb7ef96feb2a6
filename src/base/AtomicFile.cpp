/*
 * Replaces a file by filling a hidden sibling and renaming it into place; the sibling sits in the
 * same folder because rename can't cross file systems. The steps after its creation run in order
 * and stop at the first that fails, which removes the sibling and throws. A caller that wrote
 * several files deferred calls syncFileSystemOf once, after the last of them.
 */
#include "base/AtomicFile.h"

#include "base/FileDescriptor.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kestrova {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes, so the view shrinks by what was taken until
        // nothing is left; a call interrupted by a signal is repeated.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, std::string_view contents, FileDurability durability) {
    // For "/data/a.json" this is "/data/.a.json.XXXXXX"; mkstemp replaces the X's in place, so the
    // string then holds the real name.
    std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) throw std::runtime_error("the folder can't be written to");
    // mkstemp makes the file private (0600); the files written here are ordinary data.
    const bool written = ::fchmod(fd.get(), 0644) == 0 && writeAll(fd.get(), contents) &&
                         (durability == FileDurability::deferred || ::fsync(fd.get()) == 0) &&
                         ::close(fd.release()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("writing failed");
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        // Kept first, because unlink may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::runtime_error(std::generic_category().message(error));
    }
}

void writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> contents,
                         FileDurability durability) {
    writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()),
                        durability);
}

void syncFileSystemOf(const std::filesystem::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::syncfs(fd.get()) != 0) throw std::runtime_error(std::generic_category().message(errno));
}

}  // namespace kestrova
