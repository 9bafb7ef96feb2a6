#pragma once

#include <QWidget>

class QLabel;

namespace kestrova {

class CBViewModel;
class ContactCheckViewModel;
class ContactProfilePlot;

// The path profile of the contact check, shown while the check is active: a
// chart of the ground (filled), the line of sight, the first Fresnel zone (shaded)
// and the main obstruction (marked), with the predicted reading under it, a line
// with the distance, the diffraction opinion and the obstruction, the
// Longley-Rice and ground-wave opinions as the command prints them (with the
// line saying so when the models lie more than a band apart), and, when the check had to
// make terrain up, a line that says so. Without a
// report it says what to do, that a check is going, or why it failed. Heights
// and distances follow the station's unit system.
// Threads: an object of the interface thread.
class ContactProfileView : public QWidget {
    Q_OBJECT

public:
    // Both sessions must outlive the view.
    ContactProfileView(ContactCheckViewModel& check, CBViewModel& station, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {600, 270}; }
    ContactProfilePlot* plot() const { return plot_; }

private:
    void refresh();
    void redrawChart();

    ContactCheckViewModel& check_;
    CBViewModel& station_;
    ContactProfilePlot* plot_;
    QLabel* status_;
    QLabel* reading_;
    QLabel* pathLine_;
    QLabel* longleyRice_;
    QLabel* groundWave_;
    QLabel* terrainNotice_;
};

}  // namespace kestrova
