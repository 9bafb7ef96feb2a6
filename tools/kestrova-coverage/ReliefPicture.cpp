#include "ReliefPicture.h"

#include "geodesy/GeoMath.h"
#include "relief/ReliefGrid.h"
#include "relief/ReliefRenderer.h"
#include "session/SectorPolygonBuilder.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace kestrova::ReliefPicture {

namespace {

// The range and an eighth more, so that the outermost wedges stand clear of the edge.
ReliefArea analysisArea(const SiteParameters& site) {
    const double reachMeters = std::max(site.maxAnalysisRangeKm, 0.1) * 1000.0 * 1.125;
    return {GeoMath::destination(site.location, 180.0, reachMeters).latitude,
            GeoMath::destination(site.location, 270.0, reachMeters).longitude,
            GeoMath::destination(site.location, 0.0, reachMeters).latitude,
            GeoMath::destination(site.location, 90.0, reachMeters).longitude};
}

// Places coordinates on the picture: longitude linear across, Web Mercator down.
class Placement {
public:
    Placement(const ReliefArea& area, int width, int height)
        : area_(area), north_(ReliefGrid::webMercatorY(area.northDegrees)),
          south_(ReliefGrid::webMercatorY(area.southDegrees)), width_(width), height_(height) {}

    QPointF at(const GeoCoordinate& point) const {
        return {(point.longitude - area_.westDegrees) / (area_.eastDegrees - area_.westDegrees) * width_,
                (north_ - ReliefGrid::webMercatorY(point.latitude)) / (north_ - south_) * height_};
    }

    // Pixel rows for `width` columns that keep the Mercator aspect.
    static int heightFor(const ReliefArea& area, int width) {
        const double across = (area.eastDegrees - area.westDegrees) * std::numbers::pi / 180.0;
        const double down = ReliefGrid::webMercatorY(area.northDegrees) - ReliefGrid::webMercatorY(area.southDegrees);
        return std::clamp(static_cast<int>(std::lround(width * down / across)), 1, 8192);
    }

private:
    ReliefArea area_;
    double north_, south_;
    int width_, height_;
};

QColor colourOf(const ColorRGBA& colour) { return QColor::fromRgbF(colour.r, colour.g, colour.b, colour.a); }

}  // namespace

std::vector<std::uint8_t> png(const CoverageResult& result, ElevationProviding& heights, int widthPixels) {
    const ReliefArea area = analysisArea(result.siteParameters);
    const int width = std::clamp(widthPixels, 1, 8192);
    const int height = Placement::heightFor(area, width);
    ReliefStyle style;
    style.opacity = 1.0;
    const ReliefImage relief = renderRelief(heights, area, width, height, style);

    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        const QImage shaded(reinterpret_cast<const uchar*>(relief.argb.data()), relief.width, relief.height,
                            relief.width * 4, QImage::Format_ARGB32);
        QPainter painter(&picture);
        painter.drawImage(0, 0, shaded);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const Placement placement(area, width, height);
        for (const CoverageSector& sector : SectorPolygonBuilder::buildSectors(result)) {
            QPolygonF polygon;
            for (const GeoCoordinate& corner : sector.coordinates) polygon << placement.at(corner);
            painter.setBrush(colourOf(sector.colorRGBA));
            painter.drawPolygon(polygon);
        }
        painter.setPen(QPen(Qt::white, 2.0));
        painter.setBrush(Qt::black);
        painter.drawEllipse(placement.at(result.siteParameters.location), 5.0, 5.0);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        throw std::runtime_error("the PNG could not be made");
    }
    return {bytes.begin(), bytes.end()};
}

void write(const CoverageResult& result, ElevationProviding& heights, const std::filesystem::path& file,
           FileDurability durability) {
    writeFileAtomically(file, png(result, heights), durability);
}

}  // namespace kestrova::ReliefPicture
