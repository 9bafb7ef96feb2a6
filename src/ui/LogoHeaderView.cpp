#include "ui/LogoHeaderView.h"

#include <QHBoxLayout>
#include <QSvgRenderer>
#include <QSvgWidget>

#include <cmath>

namespace kestrova {

LogoHeaderView::LogoHeaderView(int height, QWidget* parent) : QWidget(parent) {
    auto* svg = new QSvgWidget(QStringLiteral(":/kestrova/images/MarrowindLogo.svg"), this);
    svg->setObjectName(QStringLiteral("MarrowindLogo"));
    const QSize natural = svg->renderer()->defaultSize();
    const int width = natural.height() > 0
                          ? static_cast<int>(std::lround(double(height) * natural.width() / natural.height()))
                          : height;
    svg->setFixedSize(width, height);
    logo_ = svg;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 6);
    row->addWidget(svg, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

QSize LogoHeaderView::logoSize() const { return logo_->size(); }

}  // namespace kestrova
