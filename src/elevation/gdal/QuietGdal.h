#pragma once

#include <string>

namespace kestrova {

// For its life on the calling thread: GDAL's drivers registered
// (GdalDrivers::registerOnce) and its messages kept off standard error; the last of
// them is what lastMessage() tells. Threads: one object per thread, made and
// destroyed on that thread (GDAL keeps its error handlers per thread); the first
// is made before other threads use GDAL.
class QuietGdal {
public:
    QuietGdal();
    ~QuietGdal();
    QuietGdal(const QuietGdal&) = delete;
    QuietGdal& operator=(const QuietGdal&) = delete;

    // GDAL's last message on this thread as one line, or empty.
    static std::string lastMessage();
};

}  // namespace kestrova
