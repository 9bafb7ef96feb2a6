#include "LinkedCoverageFiles.h"

#include "ReliefPicture.h"
#include "heatmap/files/HeatMapKmz.h"
#include "heatmap/files/LayeredGeoTiff.h"
#include "heatmap/files/NetworkKmz.h"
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

std::vector<std::uint8_t> LinkedCoverageFiles::layeredGeoTiff(const RasterLayers& raster) {
    return LayeredGeoTiff::bytes(raster);
}

std::vector<std::uint8_t> LinkedCoverageFiles::kmz(const HeatMapRaster& raster, std::span<const CoverageBand> bands,
                                                   const std::string& stationLabel) {
    prepareText();
    const HeatMapKmz::Contents contents{bands, HeatMapLegendPicture::png(bands, "Predicted level"),
                                        "Predicted signal level", stationLabel};
    return HeatMapKmz::bytes(raster, contents);
}

std::vector<std::uint8_t> LinkedCoverageFiles::networkKmz(const BestServerMap& map,
                                                          std::span<const NetworkMapStation> stations,
                                                          std::span<const CoverageBand> bands) {
    prepareText();
    std::vector<HeatMapLegendPicture::Swatch> swatches;
    for (const NetworkMapStation& station : stations) {
        swatches.push_back({HeatMapColors::stationColor(station.number),
                            std::to_string(station.number) + " " + station.name});
    }
    const NetworkKmz::Contents contents{bands, stations, HeatMapLegendPicture::swatchesPng(swatches, "Best server"),
                                        "Best server"};
    return NetworkKmz::bytes(map, contents);
}

}  // namespace kestrova
