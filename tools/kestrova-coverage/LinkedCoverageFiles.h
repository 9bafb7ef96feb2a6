#pragma once

#include "CoverageFiles.h"

#include <memory>

class QGuiApplication;

namespace kestrova {

// CoverageFiles over QtGui (the relief picture, the legend) and GDAL (GeoTIFF,
// KMZ), linked in. The legend draws text, which needs Qt's font database: when
// the process has no Qt application yet, the first KMZ makes one on the
// offscreen platform (no display needed) and keeps it as long as this object.
// Threads: one owner thread (the one a Qt application would belong to).
class LinkedCoverageFiles final : public CoverageFiles {
public:
    LinkedCoverageFiles();
    ~LinkedCoverageFiles() override;
    LinkedCoverageFiles(const LinkedCoverageFiles&) = delete;
    LinkedCoverageFiles& operator=(const LinkedCoverageFiles&) = delete;

    void writeReliefPicture(const ReliefScene& scene, const std::filesystem::path& file) override;
    void writeGeoTiff(const HeatMapRaster& raster, const std::filesystem::path& file) override;
    void writeKmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands, const std::string& stationLabel,
                  const std::filesystem::path& file) override;

private:
    void ensureApplication();

    // Qt keeps a reference to its arguments for the application's lifetime.
    int argc_ = 3;
    char program_[18] = "kestrova-coverage";
    char platformOption_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* argv_[4] = {program_, platformOption_, platform_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

}  // namespace kestrova
