#include "heatmap/geotiff/TiffMemoryFile.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace kestrova {

namespace {

using Buffer = TiffMemoryFile::Buffer;

Buffer& bufferOf(thandle_t handle) { return *static_cast<Buffer*>(handle); }

tmsize_t readBytes(thandle_t handle, void* data, tmsize_t size) {
    Buffer& buffer = bufferOf(handle);
    if (size < 0 || buffer.offset >= buffer.bytes.size()) return 0;
    const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), buffer.bytes.size() - buffer.offset);
    std::memcpy(data, buffer.bytes.data() + buffer.offset, count);
    buffer.offset += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeBytes(thandle_t handle, void* data, tmsize_t size) {
    Buffer& buffer = bufferOf(handle);
    if (size < 0) return -1;
    const std::uint64_t end = buffer.offset + static_cast<std::uint64_t>(size);
    try {
        if (end > buffer.bytes.size()) {
            // Doubling keeps the strips' appends linear.
            if (end > buffer.bytes.capacity()) buffer.bytes.reserve(std::max<std::uint64_t>(end, 2 * buffer.bytes.capacity()));
            buffer.bytes.resize(end);
        }
    } catch (const std::bad_alloc&) {
        // No exception may cross libtiff's C frames; it reports the short write.
        return -1;
    }
    std::memcpy(buffer.bytes.data() + buffer.offset, data, static_cast<std::size_t>(size));
    buffer.offset = end;
    return size;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    Buffer& buffer = bufferOf(handle);
    const std::uint64_t base = whence == SEEK_CUR ? buffer.offset : whence == SEEK_END ? buffer.bytes.size() : 0;
    // libtiff passes a negative move from the current place or the end as its two's complement.
    buffer.offset = base + offset;
    return buffer.offset;
}

int closeFile(thandle_t) { return 0; }

toff_t sizeOf(thandle_t handle) { return bufferOf(handle).bytes.size(); }

int noMapping(thandle_t, void**, toff_t*) { return 0; }

void noUnmapping(thandle_t, void*, toff_t) {}

int keepError(TIFF*, void* userData, const char* module, const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    static_cast<Buffer*>(userData)->lastError = std::string(module ? module : "libtiff") + ": " + text;
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

}  // namespace

TiffMemoryFile::TiffMemoryFile() {
    const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepError, &buffer_);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    // "l": little-endian, as GDAL writes on this machine and readers expect most.
    tiff_ = TIFFClientOpenExt("memory", "wl", &buffer_, readBytes, writeBytes, seekTo, closeFile, sizeOf, noMapping,
                              noUnmapping, options.get());
    if (tiff_ == nullptr) fail("libtiff could not start the GeoTIFF");
}

TiffMemoryFile::~TiffMemoryFile() {
    if (tiff_ != nullptr) TIFFClose(tiff_);
}

std::vector<std::uint8_t> TiffMemoryFile::finish() {
    const bool written = TIFFWriteDirectory(tiff_) == 1;
    TIFFClose(tiff_);
    tiff_ = nullptr;
    if (!written) fail("libtiff could not write the GeoTIFF's directory");
    return std::move(buffer_.bytes);
}

void TiffMemoryFile::fail(const std::string& what) const {
    throw std::runtime_error(buffer_.lastError.empty() ? what : what + ": " + buffer_.lastError);
}

}  // namespace kestrova
