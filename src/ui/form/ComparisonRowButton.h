#pragma once

#include "geodesy/UnitSystem.h"
#include "session/CBAntennaComparison.h"

#include <QAbstractButton>

class QLabel;

namespace kestrova {

class BusySpinner;

// One antenna of the comparison list as a plain button: name, figures and note
// at the left, a selection indicator (or a spinner while its run goes) at the
// right, on a rounded background tinted when selected. The whole padded area
// takes the click.
// Threads: an object of the interface thread.
class ComparisonRowButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ComparisonRowButton(QWidget* parent = nullptr);

    void display(const ComparisonRow& row, UnitSystem units, bool calculating);
    const std::string& antennaID() const { return id_; }
    bool isSelectedRow() const { return selected_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    std::string id_;
    bool selected_ = false;
    QLabel* name_;
    QLabel* figures_;
    QLabel* note_;
    QLabel* indicator_;
    BusySpinner* spinner_;
};

}  // namespace kestrova
