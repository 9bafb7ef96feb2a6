#include "heatmap/files/GdalMemoryFile.h"

#include "gdal/GdalDrivers.h"

#include <cpl_error.h>
#include <cpl_vsi.h>

#include <sstream>
#include <stdexcept>
#include <thread>

namespace kestrova {

GdalMemoryFile::GdalMemoryFile(const std::string& extension) {
    // A batch writes its stations' files concurrently, while other stations
    // read terrain files: the drivers are registered once, before either.
    GdalDrivers::registerOnce();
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
