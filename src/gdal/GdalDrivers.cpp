#include "gdal/GdalDrivers.h"

#include "base/SanitizerBuild.h"

#include <gdal.h>

#include <mutex>

#if defined(KESTROVA_THREAD_SANITIZER)
// GDAL, built without the sanitizer, takes two of its own mutexes in either order
// while it opens or creates a dataset; that lock-order report is about GDAL's
// insides, and is left out of every program that uses GDAL. Weak: a program may
// define its own.
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() { return "deadlock:libgdal.so\n"; }
#endif

namespace kestrova::GdalDrivers {

void registerOnce() {
    static std::once_flag registered;
    // GDAL's registry is the process's; the command's modules each hold a copy of
    // this flag, and the second to come finds the drivers there.
    std::call_once(registered, [] {
        if (GDALGetDriverCount() == 0) GDALAllRegister();
    });
}

}  // namespace kestrova::GdalDrivers
