#include "reports/ReportScoresText.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/SignalReportsViewModel.h"
#include "ui/form/FormBinding.h"
#include "ui/form/FormSection.h"
#include "ui/form/FormSections.h"
#include "ui/form/FormStyle.h"
#include "ui/form/FormWidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace {

using FormStyle::TextStyle;
using FormStyle::Tone;

QString dbText(double db) { return QString::fromStdString(ReportScoresText::signedDb(db)); }

QString unsignedText(double db) {
    return std::isnan(db) ? QStringLiteral("n/a") : QString::number(db, 'f', 1);
}

QString shortName(CBPredictionModel model) {
    const std::string name(displayName(model));
    return QString::fromStdString(name.substr(0, name.find(" (")));
}

QWidget* buttonsRow(SignalReportsViewModel& reports, const std::function<void()>& importReports) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* import = new QPushButton(QStringLiteral("Import\u2026"), row);
    import->setObjectName(QStringLiteral("importSignalReports"));
    QObject::connect(import, &QPushButton::clicked, row, [importReports] {
        if (importReports) importReports();
    });
    auto* clear = new QPushButton(QStringLiteral("Clear"), row);
    clear->setObjectName(QStringLiteral("clearSignalReports"));
    QObject::connect(clear, &QPushButton::clicked, &reports, &SignalReportsViewModel::clear);
    const auto follow = [clear, &reports] { clear->setEnabled(reports.hasReports()); };
    follow();
    QObject::connect(&reports, &SignalReportsViewModel::reportsChanged, clear, follow);
    line->addWidget(import);
    line->addWidget(clear);
    line->addStretch(1);
    return row;
}

// "Scoring…" while the reports are scored, the reason when reading failed, the
// file's summary otherwise.
QWidget* statusLine(SignalReportsViewModel& reports) {
    auto* line = new IconLine(QStringLiteral("info-circle"), TextStyle::caption, Tone::secondary);
    line->setObjectName(QStringLiteral("signalReportsStatus"));
    const auto update = [line, &reports] {
        if (reports.isScoring()) {
            line->setIcon(QStringLiteral("arrow-circlepath"), Tone::secondary);
            line->setText(QStringLiteral("Scoring the reports against every model\u2026"));
        } else if (!reports.errorMessage().isEmpty()) {
            line->setIcon(QStringLiteral("xmark-octagon"), Tone::red);
            line->setText(reports.errorMessage());
        } else {
            line->setIcon(QStringLiteral("info-circle"), Tone::secondary);
            line->setText(reports.hasReports() ? reports.fileSummary()
                                               : QStringLiteral("No reports: import a CSV, ADIF or GPX file."));
        }
    };
    update();
    for (auto signal : {&SignalReportsViewModel::isScoringChanged, &SignalReportsViewModel::errorMessageChanged,
                        &SignalReportsViewModel::reportsChanged})
        QObject::connect(&reports, signal, line, update);
    return line;
}

// One row per model: reports scored, bias, RMS error, band agreement, offset.
QTableWidget* scoresTable(SignalReportsViewModel& reports) {
    const QStringList headers{QStringLiteral("Model"), QStringLiteral("n"), QStringLiteral("Bias"),
                              QStringLiteral("RMS"), QStringLiteral("Bands"), QStringLiteral("Offset")};
    auto* table = new QTableWidget(0, headers.size());
    table->setObjectName(QStringLiteral("signalReportsTable"));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto update = [table, &reports] {
        const auto& scores = reports.scores();
        table->setRowCount(static_cast<int>(scores.size()));
        for (int row = 0; row < table->rowCount(); ++row) {
            const ModelScore& score = scores[static_cast<std::size_t>(row)];
            const QString bands = score.bandCount == 0
                                      ? QStringLiteral("n/a")
                                      : QStringLiteral("%1/%2").arg(score.bandAgreements).arg(score.bandCount);
            const QStringList cells{shortName(score.model), QString::number(score.levelCount), dbText(score.biasDb),
                                    unsignedText(score.rmsDb), bands, dbText(score.calibrationDb)};
            for (int column = 0; column < cells.size(); ++column) {
                auto* item = new QTableWidgetItem(cells[column]);
                if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                table->setItem(row, column, item);
            }
        }
        // Every row shown, none scrolled: the header's and the rows' own heights.
        table->setFixedHeight(table->horizontalHeader()->sizeHint().height()
                              + table->rowCount() * table->verticalHeader()->defaultSectionSize()
                              + 2 * table->frameWidth());
        table->setVisible(!scores.empty());
    };
    update();
    QObject::connect(&reports, &SignalReportsViewModel::scoresChanged, table, update);
    return table;
}

QWidget* calibrationRow(FormBinder& binder, SignalReportsViewModel& reports) {
    CBViewModel& session = binder.model();
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(binder.numberRow(
        QStringLiteral("calibrationDb"), [] { return QStringLiteral("Calibration (dB)"); },
        [] { return QStringLiteral("dB"); },
        {[&session] { return QVariant(session.calibrationDb()); },
         [&session](const QVariant& v) { session.setCalibrationDb(v.toDouble()); },
         {}},
        {&CBViewModel::calibrationDbChanged}, {}));
    auto* apply = new QPushButton(QStringLiteral("Apply calibration"));
    apply->setObjectName(QStringLiteral("applyCalibration"));
    QObject::connect(apply, &QPushButton::clicked, &reports, &SignalReportsViewModel::applyCalibration);
    QLabel* source = FormStyle::textLabel(QString(), TextStyle::caption2, Tone::secondary);
    source->setObjectName(QStringLiteral("calibrationSource"));
    const auto update = [apply, source, &reports, &session] {
        const auto own = reports.stationModelScore();
        const bool offered = own && own->levelCount > 0 && !reports.isScoring();
        apply->setEnabled(offered);
        apply->setToolTip(offered ? QStringLiteral("Adds %1 dB, the median of observed \u2212 predicted for %2")
                                        .arg(dbText(own->calibrationDb), shortName(own->model))
                                  : QString());
        if (session.calibrationDb() == 0.0) {
            source->setText(QStringLiteral("Added to every model's predicted level; none applied."));
        } else if (session.calibrationReportCount() > 0) {
            source->setText(QStringLiteral("Added to every model's predicted level; worked out from %1 reports.")
                                .arg(session.calibrationReportCount()));
        } else {
            source->setText(QStringLiteral("Added to every model's predicted level; typed."));
        }
    };
    update();
    QObject::connect(&reports, &SignalReportsViewModel::scoresChanged, apply, update);
    QObject::connect(&reports, &SignalReportsViewModel::isScoringChanged, apply, update);
    QObject::connect(&session, &CBViewModel::calibrationDbChanged, apply, update);
    QObject::connect(&session, &CBViewModel::predictionModelChanged, apply, update);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(apply);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(source);
    return row;
}

}  // namespace

FormSection* signalReportsSection(FormBinder& binder, SignalReportsViewModel& reports,
                                  std::function<void()> importReports) {
    auto* section = new FormSection(QStringLiteral("Signal reports"));
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("signalReports"));
    auto* rows = new QVBoxLayout(group);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    rows->addWidget(FormStyle::textLabel(
        QStringLiteral("Your own reports of this station (radio checks, a drive log, a logging program's export), "
                       "scored against every model."),
        TextStyle::caption, Tone::secondary));
    rows->addWidget(buttonsRow(reports, importReports));
    rows->addWidget(statusLine(reports));
    rows->addWidget(scoresTable(reports));
    QLabel* best = FormStyle::textLabel(QString(), TextStyle::caption, Tone::primary);
    best->setObjectName(QStringLiteral("bestFittingModel"));
    const auto follow = [best, &reports] {
        best->setText(reports.bestModelLine());
        best->setVisible(!reports.bestModelLine().isEmpty());
    };
    follow();
    QObject::connect(&reports, &SignalReportsViewModel::scoresChanged, best, follow);
    rows->addWidget(best);
    rows->addWidget(calibrationRow(binder, reports));
    section->addRow(group);
    return section;
}

}  // namespace kestrova
