#pragma once

namespace kestrova::GdalDrivers {

// Registers GDAL's drivers, once for the process: the first call registers, the
// calls made meanwhile on other threads wait for it, and later calls return at
// once. A program (or module) that has a copy of this library of its own finds
// the drivers registered by another's and leaves them. GDAL's driver loading must
// not run while other threads open files, so a program calls this before it
// starts threads that use GDAL. Safe from any thread.
void registerOnce();

}  // namespace kestrova::GdalDrivers
