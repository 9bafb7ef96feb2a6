#include "ui/contact/ContactProfileView.h"

#include "cb/ContactReportText.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "ui/contact/ContactProfileChart.h"
#include "ui/contact/ContactProfilePlot.h"
#include "ui/form/FormStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

using FormStyle::TextStyle;
using FormStyle::Tone;

ContactProfileView::ContactProfileView(ContactCheckViewModel& check, CBViewModel& station, QWidget* parent)
    : QWidget(parent), check_(check), station_(station), plot_(new ContactProfilePlot(this)),
      status_(FormStyle::textLabel({}, TextStyle::callout, Tone::secondary, this)),
      reading_(FormStyle::textLabel({}, TextStyle::body, Tone::primary, this)),
      pathLine_(FormStyle::textLabel({}, TextStyle::caption, Tone::secondary, this)),
      longleyRice_(FormStyle::textLabel({}, TextStyle::caption, Tone::secondary, this)),
      groundWave_(FormStyle::textLabel({}, TextStyle::caption, Tone::secondary, this)),
      terrainNotice_(FormStyle::textLabel({}, TextStyle::caption, Tone::orange, this)) {
    setObjectName(QStringLiteral("contactProfile"));
    setAutoFillBackground(true);
    plot_->setObjectName(QStringLiteral("contactProfileChart"));
    plot_->setMinimumHeight(150);
    status_->setObjectName(QStringLiteral("contactProfileStatus"));
    status_->setAlignment(Qt::AlignCenter);
    reading_->setObjectName(QStringLiteral("contactReading"));
    reading_->setFont(FormStyle::font(TextStyle::body, true));
    reading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pathLine_->setObjectName(QStringLiteral("contactPathLine"));
    pathLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    longleyRice_->setObjectName(QStringLiteral("contactLongleyRiceLine"));
    longleyRice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    groundWave_->setObjectName(QStringLiteral("contactGroundWaveLine"));
    groundWave_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    terrainNotice_->setObjectName(QStringLiteral("contactTerrainNotice"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 10);
    column->setSpacing(4);
    column->addWidget(status_, 1);
    column->addWidget(plot_, 1);
    column->addWidget(reading_);
    column->addWidget(pathLine_);
    column->addWidget(longleyRice_);
    column->addWidget(groundWave_);
    column->addWidget(terrainNotice_);

    for (auto signal : {&ContactCheckViewModel::isCheckingChanged, &ContactCheckViewModel::errorMessageChanged,
                        &ContactCheckViewModel::isActiveChanged})
        connect(&check_, signal, this, &ContactProfileView::refresh);
    const auto redraw = [this] {
        redrawChart();
        refresh();
    };
    connect(&check_, &ContactCheckViewModel::reportChanged, this, redraw);
    connect(&station_, &CBViewModel::unitSystemChanged, this, redraw);
    redraw();
}

void ContactProfileView::refresh() {
    setVisible(check_.isActive());
    const auto& report = check_.report();
    plot_->setVisible(report.has_value());
    reading_->setVisible(report.has_value());
    pathLine_->setVisible(report.has_value());
    longleyRice_->setVisible(report.has_value());
    groundWave_->setVisible(report.has_value());
    terrainNotice_->setVisible(report.has_value() && !check_.terrainNotice().isEmpty());
    status_->setVisible(!report.has_value());
    if (report) {
        reading_->setText(check_.readingLine());
        pathLine_->setText(QString::fromStdString(contactPathLine(*report, station_.unitSystem())));
        longleyRice_->setText(QString::fromStdString(longleyRiceLine(*report)));
        std::string groundWave = groundWaveLine(*report);
        if (const std::string disagreement = modelsDisagreementLine(*report); !disagreement.empty()) {
            groundWave += "\n" + disagreement;
        }
        groundWave_->setText(QString::fromStdString(groundWave));
        terrainNotice_->setText(check_.terrainNotice());
        return;
    }
    QPalette palette = status_->palette();
    const bool failed = !check_.errorMessage().isEmpty() && !check_.isChecking();
    palette.setColor(QPalette::WindowText, FormStyle::color(failed ? Tone::red : Tone::secondary));
    status_->setPalette(palette);
    if (check_.isChecking()) status_->setText(QStringLiteral("Checking the path to the other station\u2026"));
    else if (failed) status_->setText(check_.errorMessage());
    else
        status_->setText(QStringLiteral("Click the map where the other station is, or enter its coordinates under "
                                        "Check a Contact, to see the path profile and the predicted reading."));
}

void ContactProfileView::redrawChart() {
    const auto& report = check_.report();
    plot_->setChart(report ? std::optional(contactProfileChart(*report, station_.unitSystem())) : std::nullopt);
}

}  // namespace kestrova
