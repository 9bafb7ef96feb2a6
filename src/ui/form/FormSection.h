#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace kestrova {

// One section of the grouped form: an optional header caption over a rounded
// card whose rows are separated by thin rules (a hidden row hides its rule).
// Threads: an object of the interface thread.
class FormSection : public QWidget {
    Q_OBJECT

public:
    explicit FormSection(const QString& header, QWidget* parent = nullptr);

    // Adds a row to the card and returns it.
    QWidget* addRow(QWidget* row);

    // A row with `label` at the left and `control` at the right; the label widget
    // is reachable as `labelOut` for relabelling.
    static QWidget* labeledRow(const QString& label, QWidget* control, QLabel** labelOut = nullptr);
    // A picker whose options are long (a band plan, a prediction model) under its
    // label, across the section's whole width.
    static QWidget* stackedRow(const QString& label, QComboBox* picker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* rows_;
};

}  // namespace kestrova
