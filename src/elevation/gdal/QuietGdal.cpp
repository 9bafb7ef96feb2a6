#include "elevation/gdal/QuietGdal.h"

#include "base/SanitizerBuild.h"

#include <cpl_error.h>
#include <gdal.h>

#include <algorithm>

#if defined(KESTROVA_THREAD_SANITIZER)
// GDAL, built without the sanitizer, takes two of its own mutexes in either order
// while it opens or creates a dataset; that lock-order report is about GDAL's
// insides. Weak, as the heat map writers define the same.
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() { return "deadlock:libgdal.so\n"; }
#endif

namespace kestrova {

QuietGdal::QuietGdal() {
    // Registering runs GDAL's driver loading, which two threads must not run at
    // once: only the first use registers, and a terrain source makes that use on
    // the thread that makes it, before any lookup.
    if (GDALGetDriverCount() == 0) GDALAllRegister();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
}

QuietGdal::~QuietGdal() { CPLPopErrorHandler(); }

std::string QuietGdal::lastMessage() {
    std::string message = CPLGetLastErrorMsg();
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::replace(message.begin(), message.end(), '\r', ' ');
    return message;
}

}  // namespace kestrova
