#include "LinkedCoverageFiles.h"

#include "ReliefPicture.h"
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

std::vector<std::uint8_t> LinkedCoverageFiles::kmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                                   const std::string& stationLabel) {
    prepareText();
    const HeatMapKmz::Contents contents{bands, HeatMapLegendPicture::png(bands, "Predicted level"),
                                        "Predicted signal level", stationLabel};
    return HeatMapKmz::bytes(raster, contents);
}

}  // namespace kestrova
