#include "cb/CBGround.h"
#include "cb/CBPolarization.h"
#include "cb/CBPowerMode.h"
#include "cb/CBPredictionModel.h"
#include "cb/CBRadioClimate.h"
#include "session/qt/CBViewModel.h"
#include "ui/form/FormBinding.h"
#include "ui/form/FormSection.h"
#include "ui/form/FormSections.h"
#include "ui/form/FormText.h"
#include "ui/form/FormWidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrova {

namespace {

using FormStyle::TextStyle;
using FormStyle::Tone;

QWidget* receiverGroup(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* group = new CollapsibleGroup(QStringLiteral("Receiver assumptions"), false);
    group->setObjectName(QStringLiteral("receiverAssumptions"));
    QVBoxLayout* rows = group->contentLayout();
    rows->addWidget(binder.numberRow(
        QStringLiteral("receiverHeight"),
        [&session] { return QStringLiteral("Receiver antenna height (") + qs(heightUnitLabel(session.unitSystem())) + ")"; },
        [&session] { return qs(heightUnitLabel(session.unitSystem())); },
        {[&session] { return QVariant(session.receiverHeightDisplay()); },
         [&session](const QVariant& v) { session.setReceiverHeightDisplay(v.toDouble()); },
         {}},
        {&CBViewModel::receiverHeightDisplayChanged}, {&CBViewModel::unitSystemChanged}));
    rows->addWidget(binder.numberRow(
        QStringLiteral("receiverGain"), [] { return QStringLiteral("Receiver antenna gain (dBi)"); },
        [] { return QStringLiteral("dBi"); },
        {[&session] { return QVariant(session.receiverGainDbi()); },
         [&session](const QVariant& v) { session.setReceiverGainDbi(v.toDouble()); },
         {}},
        {&CBViewModel::receiverGainDbiChanged}, {&CBViewModel::unitSystemChanged}));
    auto* polarization = new QComboBox;
    polarization->setObjectName(QStringLiteral("receiverPolarization"));
    binder.comboBox(
        polarization,
        &enumChoices<CBPolarization>,
        {[&session] { return QVariant(static_cast<int>(session.receiverPolarization())); },
         [&session](const QVariant& v) { session.setReceiverPolarization(static_cast<CBPolarization>(v.toInt())); },
         {}},
        {&CBViewModel::receiverPolarizationChanged});
    rows->addWidget(FormSection::labeledRow(QStringLiteral("Receiver polarization"), polarization));
    // What the other station talks back with: its power type and power.
    auto* powerMode = new QComboBox;
    powerMode->setObjectName(QStringLiteral("receiverPowerMode"));
    binder.comboBox(
        powerMode,
        &enumChoices<CBPowerMode>,
        {[&session] { return QVariant(static_cast<int>(session.receiverPowerMode())); },
         [&session](const QVariant& v) { session.setReceiverPowerMode(static_cast<CBPowerMode>(v.toInt())); },
         [&session] { session.selectReceiverPowerMode(session.receiverPowerMode()); }},
        {&CBViewModel::receiverPowerModeChanged});
    rows->addWidget(FormSection::labeledRow(QStringLiteral("Receiver power type"), powerMode));
    rows->addWidget(binder.numberRow(
        QStringLiteral("receiverPower"),
        [&session] { return QStringLiteral("Receiver transmit power (") + qs(unitLabel(session.receiverPowerMode())) + ")"; },
        [] { return QStringLiteral("watts"); },
        {[&session] { return QVariant(session.receiverPowerWatts()); },
         [&session](const QVariant& v) { session.setReceiverPowerWatts(v.toDouble()); },
         {}},
        {&CBViewModel::receiverPowerWattsChanged}, {&CBViewModel::receiverPowerModeChanged}));
    rows->addWidget(FormStyle::textLabel(
        QStringLiteral("Defaults represent a typical mobile station on the other end. Feedline loss isn't modeled."),
        TextStyle::caption2, Tone::secondary));
    return group;
}

// What the chosen model shows and leaves out.
QString modelCaption(CBPredictionModel model) {
    if (model == CBPredictionModel::longleyRice) {
        return QStringLiteral(
            "Longley\u2013Rice (ITM), the standard model of coverage tools: it follows the signal over the terrain "
            "with diffraction over hills and ridges and troposcatter beyond the horizon, for median conditions. At "
            "27 MHz it runs below its validated range, which starts at 40 MHz, so its reach is an estimate; it does "
            "not model skip, buildings or trees.");
    }
    if (model == CBPredictionModel::groundWave) {
        return QStringLiteral(
            "Ground wave (ITU-R P.368), the ITU's method for frequencies up to 30 MHz: the surface wave along real "
            "ground, with the earth's curvature and the terrain's diffraction, past the radio horizon. It does not "
            "model skip, buildings or trees.");
    }
    return QStringLiteral(
        "Line-of-sight only: shows where terrain doesn't block the direct path and the signal is readable, using "
        "ground-reflection (plane-earth) loss. It does not model skip, buildings or trees, or receiver noise, which "
        "commonly raises the signal needed for a readable contact, especially in cities.");
}

QComboBox* enumPicker(FormBinder& binder, const QString& name, std::function<std::vector<Choice>()> choices,
                      FieldAccess access, FormBinder::Notify refreshOn) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    binder.comboBox(box, std::move(choices), std::move(access), {refreshOn});
    return box;
}

// The model's own settings, shown only while it is the station's model.
QWidget* groundAndClimateGroup(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* group = new CollapsibleGroup(QStringLiteral("Ground and climate"), false);
    group->setObjectName(QStringLiteral("groundAndClimate"));
    QVBoxLayout* rows = group->contentLayout();
    rows->addWidget(FormSection::labeledRow(
        QStringLiteral("Ground"),
        enumPicker(binder, QStringLiteral("ground"), &enumChoices<CBGround>,
                   {[&session] { return QVariant(static_cast<int>(session.ground())); },
                    [&session](const QVariant& v) { session.setGround(static_cast<CBGround>(v.toInt())); },
                    {}},
                   &CBViewModel::groundChanged)));
    rows->addWidget(FormSection::labeledRow(
        QStringLiteral("Climate"),
        enumPicker(binder, QStringLiteral("climate"), &enumChoices<CBRadioClimate>,
                   {[&session] { return QVariant(static_cast<int>(session.climate())); },
                    [&session](const QVariant& v) { session.setClimate(static_cast<CBRadioClimate>(v.toInt())); },
                    {}},
                   &CBViewModel::climateChanged)));
    rows->addWidget(FormStyle::textLabel(
        QStringLiteral("The ground is used by Longley\u2013Rice and the ground wave, the climate by Longley\u2013Rice "
                       "only; both with a sea-level surface refractivity of 301 N-units."),
        TextStyle::caption2, Tone::secondary));
    binder.refresh(
        group,
        [&session, group] { group->setVisible(session.predictionModel() != CBPredictionModel::cbLineOfSight); },
        {&CBViewModel::predictionModelChanged});
    return group;
}

QPushButton* calculateButton(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("calculate"));
    button->setMinimumHeight(30);
    auto* progressRow = new QWidget(button);
    auto* line = new QHBoxLayout(button);
    line->setContentsMargins(10, 4, 10, 4);
    line->addWidget(progressRow);
    auto* inner = new QHBoxLayout(progressRow);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QProgressBar(progressRow);
    bar->setObjectName(QStringLiteral("calculateProgress"));
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    auto* percent = new QLabel(progressRow);
    percent->setObjectName(QStringLiteral("calculatePercent"));
    percent->setMinimumWidth(percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inner->addWidget(bar, 1);
    inner->addWidget(percent);
    QObject::connect(button, &QPushButton::clicked, &session, &CBViewModel::runCoverageCalculation);
    binder.refresh(
        button,
        [&session, button, progressRow, bar, percent] {
            const bool running = session.isCalculating();
            progressRow->setVisible(running);
            button->setText(running ? QString() : QStringLiteral("Calculate Coverage"));
            bar->setValue(static_cast<int>(session.progress() * 1000.0));
            percent->setText(QString::fromStdString(FormText::progressPercent(session.progress())));
            const bool enabled = !running && session.siteLocation().has_value();
            // Disabling a focused button would hand focus on and scroll the form.
            if (!enabled && button->window()->focusWidget() == button) button->clearFocus();
            button->setEnabled(enabled);
        },
        {&CBViewModel::isCalculatingChanged, &CBViewModel::progressChanged, &CBViewModel::siteLocationChanged});
    return button;
}

}  // namespace

FormSection* analysisSection(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* section = new FormSection(QStringLiteral("Analysis"));
    QLabel* caption = FormStyle::textLabel({}, TextStyle::caption, Tone::secondary);
    caption->setObjectName(QStringLiteral("analysisCaption"));
    section->addRow(caption);
    binder.refresh(
        caption, [&session, caption] { caption->setText(modelCaption(session.predictionModel())); },
        {&CBViewModel::predictionModelChanged});
    section->addRow(FormSection::stackedRow(
        QStringLiteral("Prediction model"),
        enumPicker(binder, QStringLiteral("predictionModel"), &enumChoices<CBPredictionModel>,
                   {[&session] { return QVariant(static_cast<int>(session.predictionModel())); },
                    [&session](const QVariant& v) {
                        session.setPredictionModel(static_cast<CBPredictionModel>(v.toInt()));
                    },
                    {}},
                   &CBViewModel::predictionModelChanged)));
    // What the chosen model assumes and where it holds, in one line under the picker.
    QLabel* explanation = FormStyle::textLabel({}, TextStyle::caption2, Tone::secondary);
    explanation->setObjectName(QStringLiteral("predictionModelExplanation"));
    section->addRow(explanation);
    binder.refresh(
        explanation,
        [&session, explanation] { explanation->setText(qs(kestrova::explanation(session.predictionModel()))); },
        {&CBViewModel::predictionModelChanged});
    section->addRow(groundAndClimateGroup(binder));
    section->addRow(binder.numberRow(
        QStringLiteral("radius"),
        [&session] { return QStringLiteral("Analysis radius (") + qs(distanceUnitLabel(session.unitSystem())) + ")"; },
        [&session] { return qs(distanceUnitLabel(session.unitSystem())); },
        {[&session] { return QVariant(session.maxRangeDisplay()); },
         [&session](const QVariant& v) { session.setMaxRangeDisplay(v.toDouble()); },
         {}},
        {&CBViewModel::maxRangeDisplayChanged}, {&CBViewModel::unitSystemChanged}));
    section->addRow(receiverGroup(binder));
    return section;
}

FormSection* calculateSection(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* section = new FormSection({});
    section->addRow(calculateButton(binder));
    auto* error = new IconLine(QStringLiteral("xmark-octagon"), TextStyle::caption, Tone::red);
    error->setObjectName(QStringLiteral("errorLine"));
    section->addRow(error);
    binder.refresh(
        error,
        [&session, error] {
            error->setText(session.errorMessage());
            error->setVisible(!session.errorMessage().isEmpty());
        },
        {&CBViewModel::errorMessageChanged});
    section->addRow(FormStyle::textLabel(
        QStringLiteral("First analysis of a new area downloads free public SRTM elevation tiles (~25 MB per "
                       "1\u00b0\u00d71\u00b0 cell) and caches them for next time."),
        TextStyle::caption2, Tone::secondary));
    QLabel* credit = FormStyle::textLabel(QStringLiteral("Brought to you by Marrowind"), TextStyle::caption,
                                          Tone::secondary);
    credit->setAlignment(Qt::AlignHCenter);
    credit->setContentsMargins(0, 4, 0, 0);
    section->addRow(credit);
    return section;
}

}  // namespace kestrova
