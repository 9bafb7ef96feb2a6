// Reads arbitrary text as a GPX file of waypoints. Whatever it holds, the
// reader keeps within its bounds and every report it gives has a position in
// range and a reading.
#include "ReportFuzzChecks.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrova::fuzz::checkReports(std::string_view(reinterpret_cast<const char*>(data), size), "drive.gpx");
    return 0;
}
