#include "ui/HeatMapExportDialog.h"

#include "cb/CBBands.h"
#include "heatmap/legend/HeatMapLegendPicture.h"
#include "session/qt/CBViewModel.h"
#include "ui/FileChooser.h"

#include <exception>

namespace kestrova::HeatMapExportDialog {

void present(CBViewModel& session, FileChooser& chooser, QWidget* dialogParent) {
    if (!session.heatMap()) {
        session.exportHeatMap({}, {});  // says there is nothing to export
        return;
    }
    const auto path = chooser.chooseSaveFile(dialogParent, {QString::fromUtf8(title), QString::fromUtf8(proposedFileName),
                                                            QString::fromUtf8(nameFilters), QStringLiteral("tif")});
    if (!path) return;
    std::vector<std::uint8_t> legend;
    try {
        legend = HeatMapLegendPicture::png(CBBands::all(), "Predicted level");
    } catch (const std::exception&) {
        // A KMZ without its legend still places the heat map.
    }
    session.exportHeatMap(*path, std::move(legend));
}

}  // namespace kestrova::HeatMapExportDialog
