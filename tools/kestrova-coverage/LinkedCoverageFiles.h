#pragma once

#include "CoverageFiles.h"

#include <memory>
#include <mutex>

class QGuiApplication;

namespace kestrova {

// CoverageFiles over QtGui (the relief picture, the legend) and GDAL (the KMZ),
// linked in. The legend draws text, which needs Qt's font database: when
// the process has no Qt application yet, prepareText() or the first KMZ makes
// one on the offscreen platform (no display needed) and keeps it as long as this
// object.
// Threads: thread-safe; the application is made once, by the first thread that
// needs it (prepareText() on the main thread, so that it belongs there).
class LinkedCoverageFiles final : public CoverageFiles {
public:
    LinkedCoverageFiles();
    ~LinkedCoverageFiles() override;
    LinkedCoverageFiles(const LinkedCoverageFiles&) = delete;
    LinkedCoverageFiles& operator=(const LinkedCoverageFiles&) = delete;

    void prepareText() override;
    std::vector<std::uint8_t> reliefPng(const ReliefScene& scene) override;
    std::vector<std::uint8_t> layeredGeoTiff(const RasterLayers& raster) override;
    std::vector<std::uint8_t> kmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                  const std::string& stationLabel) override;
    std::vector<std::uint8_t> networkKmz(const BestServerMap& map, std::span<const NetworkMapStation> stations,
                                         std::span<const CoverageBand> bands) override;

private:
    // Qt keeps a reference to its arguments for the application's lifetime.
    int argc_ = 3;
    char program_[18] = "kestrova-coverage";
    char platformOption_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* argv_[4] = {program_, platformOption_, platform_, nullptr};
    std::once_flag applicationOnce_;
    std::unique_ptr<QGuiApplication> application_;
};

}  // namespace kestrova
