#include "heatmap/legend/HeatMapLegendPicture.h"

#include "heatmap/HeatMapColors.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace kestrova::HeatMapLegendPicture {

namespace {

std::vector<std::uint8_t> card(std::span<const Swatch> rows, const std::string& title) {
    // Text needs Qt's font database, which only a GUI application (offscreen will do) has.
    if (QGuiApplication::instance() == nullptr) throw std::runtime_error("the legend's text needs a Qt application");
    // One legend at a time: two painters laying out text at once race in Qt's
    // font caches, which the process shares (a batch writes its stations'
    // files concurrently). A legend takes a millisecond or two.
    static std::mutex drawing;
    const std::lock_guard lock(drawing);

    QFont font;
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    constexpr int margin = 10;
    constexpr int swatch = 16;
    const int line = std::max(metrics.height(), swatch) + 6;
    int width = metrics.horizontalAdvance(QString::fromStdString(title));
    for (const Swatch& row : rows) {
        width = std::max(width, swatch + 8 + metrics.horizontalAdvance(QString::fromStdString(row.label)));
    }
    QImage image(width + 2 * margin, static_cast<int>(rows.size() + 1) * line + 2 * margin, QImage::Format_ARGB32);
    image.fill(QColor(255, 255, 255, 230));
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(margin, margin + metrics.ascent(), QString::fromStdString(title));
        int y = margin + line;
        for (const Swatch& row : rows) {
            const HeatMapRgba& c = row.color;
            painter.fillRect(margin, y, swatch, swatch, QColor(c.r, c.g, c.b, c.a));
            painter.drawText(margin + swatch + 8, y + (swatch + metrics.ascent() - metrics.descent()) / 2,
                             QString::fromStdString(row.label));
            y += line;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("could not draw the legend");
    return {bytes.begin(), bytes.end()};
}

}  // namespace

std::vector<std::uint8_t> png(std::span<const CoverageBand> bands, const std::string& title) {
    std::vector<const CoverageBand*> ordered;
    for (const CoverageBand& band : bands) ordered.push_back(&band);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CoverageBand* a, const CoverageBand* b) { return a->strength > b->strength; });
    std::vector<Swatch> rows;
    for (const CoverageBand* band : ordered) {
        rows.push_back({HeatMapColors::color(band->minimumScore + 10.0, bands), band->label});
    }
    return card(rows, title);
}

std::vector<std::uint8_t> swatchesPng(std::span<const Swatch> swatches, const std::string& title) {
    return card(swatches, title);
}

}  // namespace kestrova::HeatMapLegendPicture
