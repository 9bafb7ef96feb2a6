#include "ui/map/ColorLegendView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrova {
namespace {

constexpr int padding = 10;
constexpr int rowSpacing = 6;
constexpr int swatchSize = 16;
constexpr int swatchGap = 8;
constexpr double swatchRadius = 3.0;
constexpr double panelRadius = 8.0;

QColor colorOf(const ColorRGBA& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

}  // namespace

ColorLegendView::ColorLegendView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ColorLegendView::setBands(const std::vector<CoverageBand>& bands) {
    rows_ = LegendRows::rows(bands);
    updateGeometry();
    resize(sizeHint());
    update();
}

void ColorLegendView::setSubtitle(const QString& subtitle) {
    if (subtitle_ == subtitle) return;
    subtitle_ = subtitle;
    updateGeometry();
    resize(sizeHint());
    update();
}

QFont ColorLegendView::titleFont() const {
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    font.setBold(true);
    return font;
}

QFont ColorLegendView::rowFont() const {
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    return font;
}

QSize ColorLegendView::sizeHint() const {
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics rowMetrics(rowFont());
    int width = titleMetrics.horizontalAdvance(tr("Coverage Legend"));
    int height = titleMetrics.height();
    if (!subtitle_.isEmpty()) {
        width = std::max(width, rowMetrics.horizontalAdvance(subtitle_));
        height += rowMetrics.height();
    }
    const int rowHeight = std::max(swatchSize, rowMetrics.height());
    for (const auto& row : rows_) {
        width = std::max(width, swatchSize + swatchGap +
                                    rowMetrics.horizontalAdvance(QString::fromStdString(row.label)));
        height += rowSpacing + rowHeight;
    }
    return QSize(width + 2 * padding, height + 2 * padding);
}

void ColorLegendView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), panelRadius, panelRadius);
    QColor background = palette().color(QPalette::Window);
    background.setAlphaF(0.92);
    painter.fillPath(panel, background);

    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics rowMetrics(rowFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(titleFont());
    int y = padding;
    painter.drawText(QRect(padding, y, width() - 2 * padding, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, tr("Coverage Legend"));
    y += titleMetrics.height();
    if (!subtitle_.isEmpty()) {
        painter.setFont(rowFont());
        painter.drawText(QRect(padding, y, width() - 2 * padding, rowMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         subtitle_);
        y += rowMetrics.height();
    }

    const int rowHeight = std::max(swatchSize, rowMetrics.height());
    painter.setFont(rowFont());
    for (const auto& row : rows_) {
        y += rowSpacing;
        QPainterPath swatch;
        swatch.addRoundedRect(QRectF(padding, y + (rowHeight - swatchSize) / 2.0, swatchSize, swatchSize),
                              swatchRadius, swatchRadius);
        painter.fillPath(swatch, colorOf(row.swatch));
        painter.drawText(QRect(padding + swatchSize + swatchGap, y, width(), rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(row.label));
        y += rowHeight;
    }
}

}  // namespace kestrova
