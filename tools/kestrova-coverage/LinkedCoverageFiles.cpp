#include "LinkedCoverageFiles.h"

#include "ReliefPicture.h"
#include "heatmap/files/HeatMapGeoTiff.h"
#include "heatmap/files/HeatMapKmz.h"
#include "heatmap/legend/HeatMapLegendPicture.h"

#include <QGuiApplication>

namespace kestrova {

LinkedCoverageFiles::LinkedCoverageFiles() = default;
LinkedCoverageFiles::~LinkedCoverageFiles() = default;

void LinkedCoverageFiles::prepareText() {
    std::call_once(applicationOnce_, [this] {
        if (QGuiApplication::instance() != nullptr) return;
        // Qt's own notes (a missing runtime folder) are not the command's one-line errors.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    });
}

std::vector<std::uint8_t> LinkedCoverageFiles::reliefPng(const ReliefScene& scene) { return ReliefPicture::png(scene); }

std::vector<std::uint8_t> LinkedCoverageFiles::geoTiff(const HeatMapRaster& raster) {
    return HeatMapGeoTiff::bytes(raster);
}

std::vector<std::uint8_t> LinkedCoverageFiles::kmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                                   const std::string& stationLabel) {
    prepareText();
    std::vector<std::uint8_t> legend;
    {
        // Qt's text drawing shares its font caches between threads: one legend at a time.
        const std::lock_guard lock(legendMutex_);
        legend = HeatMapLegendPicture::png(bands, "Predicted level");
    }
    const HeatMapKmz::Contents contents{bands, std::move(legend), "Predicted signal level", stationLabel};
    return HeatMapKmz::bytes(raster, contents);
}

}  // namespace kestrova
