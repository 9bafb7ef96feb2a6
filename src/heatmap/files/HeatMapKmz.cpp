#include "heatmap/files/HeatMapKmz.h"

#include "base/AtomicFile.h"
#include "base/XmlText.h"
#include "heatmap/HeatMapColors.h"
#include "heatmap/files/KmzParts.h"

#include <memory>

namespace kestrova::HeatMapKmz {

using KmzParts::degrees;
using KmzParts::wrapped;

std::vector<std::uint8_t> overlayPng(const HeatMapRaster& raster, std::span<const CoverageBand> bands) {
    const HeatMapGrid& grid = raster.grid;
    if (grid.rows <= 0 || grid.columns <= 0 || raster.levelsDbm.size() != grid.pixelCount()) {
        throw std::runtime_error("the heat map holds no pixels");
    }
    // Four planes, red to alpha.
    const std::size_t pixels = grid.pixelCount();
    std::vector<std::uint8_t> planes(4 * pixels);
    for (std::size_t p = 0; p < pixels; ++p) {
        const HeatMapRgba color = HeatMapColors::color(raster.levelsDbm[p], bands);
        planes[p] = color.r;
        planes[pixels + p] = color.g;
        planes[2 * pixels + p] = color.b;
        planes[3 * pixels + p] = color.a;
    }
    return KmzParts::rgbaPng(grid.columns, grid.rows, planes, "heat map picture");
}

std::string kml(const HeatMapRaster& raster, const Contents& contents) {
    const HeatMapGrid& grid = raster.grid;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>"
        + XmlText::escaped(contents.title) + "</name>\n<GroundOverlay>\n<name>" + XmlText::escaped(contents.title)
        + "</name>\n<Icon><href>heatmap.png</href></Icon>\n" + KmzParts::latLonBox(grid)
        + "</GroundOverlay>\n";
    if (!contents.legendPng.empty()) out += KmzParts::legendOverlay();
    out += "<Placemark>\n<name>" + XmlText::escaped(contents.stationLabel) + "</name>\n<Point><coordinates>"
           + degrees(wrapped(raster.station.longitude)) + "," + degrees(raster.station.latitude)
           + "</coordinates></Point>\n</Placemark>\n</Document>\n</kml>\n";
    return out;
}

std::vector<std::uint8_t> bytes(const HeatMapRaster& raster, const Contents& contents) {
    const std::vector<std::uint8_t> overlay = overlayPng(raster, contents.bands);
    const std::string document = kml(raster, contents);
    return KmzParts::archive(document, "heatmap.png", overlay, contents.legendPng);
}

void write(const HeatMapRaster& raster, const Contents& contents, const std::filesystem::path& file) {
    writeFileAtomically(file, bytes(raster, contents));
}

}  // namespace kestrova::HeatMapKmz
