#include "session/qt/CBViewModel.h"

#include "cb/CBBands.h"
#include "heatmap/files/HeatMapKmz.h"
#include "heatmap/geotiff/HeatMapGeoTiff.h"
#include "session/StationMessages.h"

#include <QFileInfo>

#include <filesystem>

namespace kestrova {

namespace {

enum class HeatMapFileKind { geoTiff, kmz };

// The kind of file a name asks for, by its suffix in any case.
std::optional<HeatMapFileKind> fileKind(const QString& filePath) {
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) return HeatMapFileKind::geoTiff;
    if (suffix == QLatin1String("kmz")) return HeatMapFileKind::kmz;
    return std::nullopt;
}

}  // namespace

void CBViewModel::exportHeatMap(const QString& filePath, std::vector<std::uint8_t> legendPng) {
    const auto refuse = [this](std::string_view reason) {
        setErrorMessage(QString::fromStdString(StationMessages::heatMapExportFailed(reason)));
    };
    if (!heatMap_) return refuse(StationMessages::noHeatMapToExport);
    const std::optional<HeatMapFileKind> kind = fileKind(filePath);
    if (!kind) return refuse(StationMessages::heatMapFileKindUnknown);
    const QString fileName = QFileInfo(filePath).fileName();
    try {
        export_.start(
            [raster = heatMap_, file = std::filesystem::path(filePath.toStdString()), kind = *kind, fileName,
             legend = std::move(legendPng)](std::stop_token, const JobSlot<QString>::Report&) {
                if (kind == HeatMapFileKind::geoTiff) {
                    HeatMapGeoTiff::write(*raster, file);
                } else {
                    const auto& bands = CBBands::all();
                    HeatMapKmz::write(*raster, HeatMapKmz::Contents{bands, legend, "Predicted signal level", "CB station"},
                                      file);
                }
                return fileName;
            },
            [this](QString written) {
                setStatusMessage(QString::fromStdString(StationMessages::heatMapExported(written.toStdString())));
                setErrorMessage({});
            },
            [refuse](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& failure) {
                    refuse(failure.what());
                } catch (...) {
                    refuse("unknown error");
                }
            });
    } catch (const std::exception& error) {
        refuse(error.what());
    }
}

}  // namespace kestrova
