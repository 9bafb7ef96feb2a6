#pragma once

#include "engine/CoverageBand.h"
#include "ui/map/LegendRows.h"

#include <QWidget>

#include <vector>

namespace kestrova {

// The coverage legend: a bold "Coverage Legend" title, the direction shown
// under it when there is one (setSubtitle), over one row per band,
// strongest first, each a 16 x 16 rounded swatch at the raised opacity and the
// band's label; 10 px padding on an opaque rounded panel (no blur is available).
// Threads: an object of the interface thread.
class ColorLegendView : public QWidget {
    Q_OBJECT

public:
    explicit ColorLegendView(QWidget* parent = nullptr);

    void setBands(const std::vector<CoverageBand>& bands);
    // One line under the title; empty shows none.
    void setSubtitle(const QString& subtitle);
    const QString& subtitle() const { return subtitle_; }
    const std::vector<LegendRow>& rows() const { return rows_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QFont rowFont() const;

    std::vector<LegendRow> rows_;
    QString subtitle_;
};

}  // namespace kestrova
