#include "elevation/gdal/QuietGdal.h"

#include "gdal/GdalDrivers.h"

#include <cpl_error.h>

#include <algorithm>

namespace kestrova {

QuietGdal::QuietGdal() {
    // A terrain source makes the first of these on the thread that makes it,
    // before any lookup: its threads find the drivers registered.
    GdalDrivers::registerOnce();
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
