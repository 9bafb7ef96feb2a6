#include "ui/form/FormStyle.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

namespace kestrova::FormStyle {

QFont font(TextStyle style, bool bold) {
    QFont f = QApplication::font();
    const qreal body = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    switch (style) {
    case TextStyle::body: break;
    case TextStyle::callout: f.setPointSizeF(body); break;
    case TextStyle::caption: f.setPointSizeF(body * 0.9); break;
    case TextStyle::caption2: f.setPointSizeF(body * 0.82); break;
    }
    f.setBold(bold);
    return f;
}

QColor color(Tone tone) {
    const QPalette palette = QApplication::palette();
    switch (tone) {
    case Tone::primary: return palette.color(QPalette::WindowText);
    case Tone::secondary: {
        QColor dimmed = palette.color(QPalette::WindowText);
        dimmed.setAlphaF(0.6);
        return dimmed;
    }
    case Tone::orange: return QColor(0xd9, 0x7a, 0x00);
    case Tone::red: return QColor(0xd7, 0x26, 0x1e);
    case Tone::blue: return QColor(0x00, 0x6e, 0xe0);
    case Tone::accent: return palette.color(QPalette::Highlight);
    }
    return palette.color(QPalette::WindowText);
}

QIcon tintedIcon(const QString& name, const QColor& tint, int size) {
    // The bundled icons are black on transparent, with white cut-outs: ink is
    // coverage times darkness, so the cut-outs stay clear.
    QIcon icon;
    for (int scale : {1, 2}) {
        QImage image = QIcon(QStringLiteral(":/kestrova/icons/%1.svg").arg(name))
                           .pixmap(size * scale, size * scale)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int ink = qAlpha(line[x]) * (255 - qGray(line[x])) / 255;
                line[x] = qRgba(tint.red(), tint.green(), tint.blue(), ink * tint.alpha() / 255);
            }
        }
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QLabel* textLabel(const QString& text, TextStyle style, Tone tone, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color(tone));
    label->setPalette(palette);
    return label;
}

}  // namespace kestrova::FormStyle
