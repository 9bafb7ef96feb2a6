#pragma once

class QWidget;

namespace kestrova {

class CBViewModel;
class FileChooser;

// File › Export Heat Map…: asks `chooser` for a GeoTIFF or KMZ file to save to
// and hands it to the session with the legend picture a KMZ carries; the
// session writes it and says how that went. Without a heat map it asks nothing
// and the session says why. Interface thread only.
namespace HeatMapExportDialog {

inline constexpr const char* title = "Export Heat Map";
inline constexpr const char* proposedFileName = "HeatMap.tif";
inline constexpr const char* nameFilters = "GeoTIFF (*.tif *.tiff);;KMZ for Google Earth (*.kmz)";

void present(CBViewModel& session, FileChooser& chooser, QWidget* dialogParent);

}  // namespace HeatMapExportDialog
}  // namespace kestrova
