#include "ReliefPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <stdexcept>

namespace kestrova::ReliefPicture {

namespace {

QColor colourOf(const ColorRGBA& colour) { return QColor::fromRgbF(colour.r, colour.g, colour.b, colour.a); }

QPointF pointOf(const PicturePoint& point) { return {point.x, point.y}; }

}  // namespace

std::vector<std::uint8_t> png(const ReliefScene& scene) {
    const ArgbImage& relief = scene.relief;
    QImage picture(relief.width, relief.height, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        const QImage shaded(reinterpret_cast<const uchar*>(relief.argb.data()), relief.width, relief.height,
                            relief.width * 4, QImage::Format_ARGB32);
        QPainter painter(&picture);
        painter.drawImage(0, 0, shaded);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (const ReliefScene::Wedge& wedge : scene.wedges) {
            QPolygonF polygon;
            for (const PicturePoint& corner : wedge.corners) polygon << pointOf(corner);
            painter.setBrush(colourOf(wedge.colour));
            painter.drawPolygon(polygon);
        }
        painter.setPen(QPen(Qt::white, 2.0));
        painter.setBrush(Qt::black);
        painter.drawEllipse(pointOf(scene.station), 5.0, 5.0);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        throw std::runtime_error("the PNG could not be made");
    }
    return {bytes.begin(), bytes.end()};
}

}  // namespace kestrova::ReliefPicture
