#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tiff;

namespace kestrova {

// A little-endian classic TIFF that libtiff writes into memory; its bytes are
// taken out whole once its directory is written. libtiff's errors and warnings
// on it are kept (the last error comes back in the exceptions), never printed.
// Threads: one owner; distinct files may be used on distinct threads at once.
class TiffMemoryFile {
public:
    // Throws std::runtime_error when libtiff can't start the file.
    TiffMemoryFile();
    ~TiffMemoryFile();
    TiffMemoryFile(const TiffMemoryFile&) = delete;
    TiffMemoryFile& operator=(const TiffMemoryFile&) = delete;

    // The open file, to set its fields and write its strips; null once finished.
    tiff* handle() const { return tiff_; }

    // Writes the directory, closes the file and gives its bytes; throws
    // std::runtime_error when libtiff can't.
    std::vector<std::uint8_t> finish();

    // Throws std::runtime_error with `what`, and libtiff's last error when it gave one.
    [[noreturn]] void fail(const std::string& what) const;

    // For libtiff's client procedures.
    struct Buffer {
        std::vector<std::uint8_t> bytes;
        std::uint64_t offset = 0;
        std::string lastError;
    };

private:
    Buffer buffer_;
    tiff* tiff_ = nullptr;
};

}  // namespace kestrova
