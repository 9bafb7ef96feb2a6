#include "heatmap/files/GdalMemoryFile.h"

#include "base/SanitizerBuild.h"

#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal.h>

#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#if defined(KESTROVA_THREAD_SANITIZER)
// GDAL, built without the sanitizer, takes two of its own mutexes in either
// order while it creates a dataset; ThreadSanitizer's lock-order report is
// about GDAL's insides, and is left out of every program that writes with it.
// Weak, as the terrain files' reader defines the same.
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() { return "deadlock:libgdal.so\n"; }
#endif

namespace kestrova {

GdalMemoryFile::GdalMemoryFile(const std::string& extension) {
    // GDAL's driver loading must not run on two threads at once (a batch
    // writes its stations' files concurrently): the first file registers, the
    // others wait for it. GDAL's registry is the process's, and so is the flag.
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
    // The owner's address and thread tell concurrent files apart.
    std::ostringstream name;
    name << "/vsimem/kestrova-heatmap-" << std::this_thread::get_id() << "-" << static_cast<const void*>(this)
         << extension;
    path_ = name.str();
}

GdalMemoryFile::~GdalMemoryFile() {
    VSIUnlink(path_.c_str());
    CPLPopErrorHandler();
}

std::vector<std::uint8_t> GdalMemoryFile::bytes() const {
    vsi_l_offset length = 0;
    const GByte* data = VSIGetMemFileBuffer(path_.c_str(), &length, FALSE);
    if (data == nullptr || length == 0) fail("GDAL wrote nothing");
    return {data, data + length};
}

void GdalMemoryFile::fail(const std::string& what) {
    const std::string detail = CPLGetLastErrorMsg();
    throw std::runtime_error(detail.empty() ? what : what + ": " + detail);
}

}  // namespace kestrova
