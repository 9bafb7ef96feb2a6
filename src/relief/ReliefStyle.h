#pragma once

namespace kestrova {

// How rows of a relief image are spaced between the area's southern and northern edges.
enum class ReliefRowSpacing {
    webMercator,    // rows evenly spaced on a Web Mercator map, so the image lies flat on a slippy map
    equalLatitude,  // rows evenly spaced in latitude
};

// How a relief is lit and coloured. A plain value.
struct ReliefStyle {
    // Colours the shade with a ramp by height (green lowlands to brown and pale
    // highlands); otherwise the shade is grey.
    bool hypsometricTint = true;
    // Alpha of every pixel that shows terrain, 0 (invisible) to 1 (opaque).
    double opacity = 0.55;
    // The light: from the north-west, 45° above the horizon.
    double sunAzimuthDegrees = 315.0;
    double sunAltitudeDegrees = 45.0;
    // Multiplies heights before slopes are taken; 0 chooses one suited to the scale
    // (more for a wide area, where pixels span more ground than the hills are high).
    double verticalExaggeration = 0.0;
    ReliefRowSpacing rowSpacing = ReliefRowSpacing::webMercator;
    // At most this many threads fill rows when the rendering is given a pool; 0:
    // as many as the processor has (defaultWorkerCount).
    int threadCount = 0;
};

}  // namespace kestrova
