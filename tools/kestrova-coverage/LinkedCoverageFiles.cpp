#include "LinkedCoverageFiles.h"

#include "ReliefPicture.h"
#include "heatmap/files/HeatMapGeoTiff.h"
#include "heatmap/files/HeatMapKmz.h"
#include "heatmap/legend/HeatMapLegendPicture.h"

#include <QGuiApplication>

namespace kestrova {

LinkedCoverageFiles::LinkedCoverageFiles() = default;
LinkedCoverageFiles::~LinkedCoverageFiles() = default;

void LinkedCoverageFiles::writeReliefPicture(const ReliefScene& scene, const std::filesystem::path& file) {
    ReliefPicture::write(scene, file);
}

void LinkedCoverageFiles::writeGeoTiff(const HeatMapRaster& raster, const std::filesystem::path& file) {
    HeatMapGeoTiff::write(raster, file);
}

void LinkedCoverageFiles::writeKmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                   const std::string& stationLabel, const std::filesystem::path& file) {
    ensureApplication();
    HeatMapKmz::Contents contents{bands, HeatMapLegendPicture::png(bands, "Predicted level"), "Predicted signal level",
                                  stationLabel};
    HeatMapKmz::write(raster, contents, file);
}

void LinkedCoverageFiles::ensureApplication() {
    if (QGuiApplication::instance() != nullptr) return;
    // Qt's own notes (a missing runtime folder) are not the command's one-line errors.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

}  // namespace kestrova
