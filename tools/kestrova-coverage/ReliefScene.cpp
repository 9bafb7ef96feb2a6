#include "ReliefScene.h"

#include "geodesy/GeoMath.h"
#include "relief/ReliefGrid.h"
#include "relief/ReliefRenderer.h"
#include "session/SectorPolygonBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrova {

namespace {

// The range and an eighth more, so that the outermost wedges stand clear of the edge.
GeoArea analysisArea(const SiteParameters& site) {
    const double reachMeters = std::max(site.maxAnalysisRangeKm, 0.1) * 1000.0 * 1.125;
    return {GeoMath::destination(site.location, 180.0, reachMeters).latitude,
            GeoMath::destination(site.location, 270.0, reachMeters).longitude,
            GeoMath::destination(site.location, 0.0, reachMeters).latitude,
            GeoMath::destination(site.location, 90.0, reachMeters).longitude};
}

// Places coordinates on the picture: longitude linear across, Web Mercator down.
class Placement {
public:
    Placement(const GeoArea& area, int width, int height)
        : area_(area),
          north_(ReliefGrid::webMercatorY(area.northDegrees)),
          south_(ReliefGrid::webMercatorY(area.southDegrees)),
          width_(width),
          height_(height) {}

    PicturePoint at(const GeoCoordinate& point) const {
        return {(point.longitude - area_.westDegrees) / (area_.eastDegrees - area_.westDegrees) * width_,
                (north_ - ReliefGrid::webMercatorY(point.latitude)) / (north_ - south_) * height_};
    }

    // Pixel rows for `width` columns that keep the Mercator aspect.
    static int heightFor(const GeoArea& area, int width) {
        const double across = (area.eastDegrees - area.westDegrees) * std::numbers::pi / 180.0;
        const double down = ReliefGrid::webMercatorY(area.northDegrees) - ReliefGrid::webMercatorY(area.southDegrees);
        return std::clamp(static_cast<int>(std::lround(width * down / across)), 1, 8192);
    }

private:
    GeoArea area_;
    double north_, south_;
    int width_, height_;
};

}  // namespace

ReliefScene reliefScene(const CoverageResult& result, ElevationProviding& heights, const ReliefThreads& threads,
                        int widthPixels) {
    const GeoArea area = analysisArea(result.siteParameters);
    const int width = std::clamp(widthPixels, 1, 8192);
    const int height = Placement::heightFor(area, width);
    ReliefStyle style;
    style.opacity = 1.0;
    style.threadCount = threads.count;
    ReliefScene scene{renderRelief(heights, area, width, height, style, {}, threads.pool), {}, {}};
    const Placement placement(area, width, height);
    for (const CoverageSector& sector : SectorPolygonBuilder::buildSectors(result)) {
        ReliefScene::Wedge wedge{{}, sector.colorRGBA};
        for (const GeoCoordinate& corner : sector.coordinates) wedge.corners.push_back(placement.at(corner));
        scene.wedges.push_back(std::move(wedge));
    }
    scene.station = placement.at(result.siteParameters.location);
    return scene;
}

}  // namespace kestrova
