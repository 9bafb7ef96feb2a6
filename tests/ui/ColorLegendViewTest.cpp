// The coverage legend drawn into an image, without a window.
#include "ui/map/ColorLegendView.h"

#include <QColor>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kestrova {
namespace {

CoverageBand whiteBand(const char* id, int strength, double opacity) {
    return CoverageBand{id, id, strength, 0.0, ColorRGBA{1.0, 1.0, 1.0, opacity}};
}

// The brightest grey of each band of image rows holding any lit pixel, top first.
std::vector<int> brightestPerLitRun(const QImage& image) {
    std::vector<int> runs;
    bool inRun = false;
    for (int y = 0; y < image.height(); ++y) {
        int brightest = 0;
        for (int x = 0; x < image.width(); ++x) brightest = std::max(brightest, qGray(image.pixel(x, y)));
        if (brightest > 0 && !inRun) runs.push_back(0);
        inRun = brightest > 0;
        if (inRun) runs.back() = std::max(runs.back(), brightest);
    }
    return runs;
}

TEST(ColorLegendView, SwatchesAreDrawnMoreOpaqueThanTheWedgesUpToFull) {
    // On black, with a black panel and black text, only the white swatches show:
    // a swatch pixel's grey level is its opacity.
    ColorLegendView legend;
    QPalette palette = legend.palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    legend.setPalette(palette);
    legend.setBands({whiteBand("faint", 1, 0.2), whiteBand("middle", 2, 0.45), whiteBand("dense", 3, 0.7)});
    QImage image(legend.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    legend.render(&image);

    const std::vector<double> opacities{1.0, 0.85, 0.6};  // strongest first: min(1, a + 0.4)
    const std::vector<int> swatches = brightestPerLitRun(image);
    ASSERT_EQ(swatches.size(), opacities.size());
    for (std::size_t row = 0; row < opacities.size(); ++row) {
        EXPECT_NEAR(swatches[row], 255.0 * opacities[row], 1.0) << "row " << row;
    }
}

}  // namespace
}  // namespace kestrova
