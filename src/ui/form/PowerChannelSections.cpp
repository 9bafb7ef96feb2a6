#include "cb/CBBandPlans.h"
#include "cb/CBPower.h"
#include "cb/CBPowerMode.h"
#include "cb/CBPowerNotices.h"
#include "session/qt/CBViewModel.h"
#include "ui/form/FormBinding.h"
#include "ui/form/FormSection.h"
#include "ui/form/FormSections.h"
#include "ui/form/FormText.h"
#include "ui/form/FormWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

namespace {

using FormStyle::TextStyle;
using FormStyle::Tone;

}  // namespace

FormSection* powerSection(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* section = new FormSection(QStringLiteral("Transmit Power"));

    auto* mode = new QComboBox;
    mode->setObjectName(QStringLiteral("powerMode"));
    binder.comboBox(
        mode,
        &enumChoices<CBPowerMode>,
        {[&session] { return QVariant(static_cast<int>(session.powerMode())); },
         [&session](const QVariant& v) { session.setPowerMode(static_cast<CBPowerMode>(v.toInt())); },
         [&session] { session.selectPowerMode(session.powerMode()); }},
        {&CBViewModel::powerModeChanged});
    section->addRow(FormSection::labeledRow(QStringLiteral("Power type"), mode));

    section->addRow(binder.numberRow(
        QStringLiteral("powerWatts"),
        [&session] { return QStringLiteral("Power (") + qs(unitLabel(session.powerMode())) + ")"; },
        [] { return QStringLiteral("watts"); },
        {[&session] { return QVariant(session.powerWatts()); },
         [&session](const QVariant& v) { session.setPowerWatts(v.toDouble()); },
         [&session] { session.powerWattsEdited(); }},
        {&CBViewModel::powerWattsChanged}, {&CBViewModel::powerModeChanged}));

    auto* warning = new IconLine(QStringLiteral("exclamation-triangle"), TextStyle::caption, Tone::orange);
    warning->setObjectName(QStringLiteral("powerWarning"));
    section->addRow(warning);
    binder.refresh(
        warning,
        [&session, warning] {
            const CBSetup setup = session.setup();
            const auto text = limitWarning(setup.bandPlan, setup.channel, session.powerMode(), session.powerWatts());
            warning->setText(QString::fromStdString(text.value_or("")));
            warning->setVisible(text.has_value());
        },
        {&CBViewModel::powerModeChanged, &CBViewModel::powerWattsChanged, &CBViewModel::setupChanged});

    auto* notice = new IconLine(QStringLiteral("info-circle"), TextStyle::caption, Tone::blue);
    notice->setObjectName(QStringLiteral("powerLimitNotice"));
    notice->setText(qs(CBPower::appLimitMessage));
    section->addRow(notice);
    binder.refresh(
        notice, [&session, notice] { notice->setVisible(session.showPowerLimitNotice()); },
        {&CBViewModel::showPowerLimitNoticeChanged});

    QLabel* eirp = FormStyle::textLabel({}, TextStyle::caption2, Tone::secondary);
    eirp->setObjectName(QStringLiteral("eirp"));
    section->addRow(eirp);
    binder.refresh(
        eirp, [&session, eirp] { eirp->setText(QString::fromStdString(FormText::eirpLine(session.setup()))); },
        {&CBViewModel::setupChanged});
    return section;
}

FormSection* channelSection(FormBinder& binder) {
    CBViewModel& session = binder.model();
    auto* section = new FormSection(QStringLiteral("Channel"));
    auto* plan = new QComboBox;
    plan->setObjectName(QStringLiteral("bandPlan"));
    binder.comboBox(
        plan,
        &enumChoices<CBBandPlan>,
        {[&session] { return QVariant(static_cast<int>(session.bandPlan())); },
         [&session](const QVariant& v) { session.setBandPlan(static_cast<CBBandPlan>(v.toInt())); },
         [&session] { session.selectBandPlan(session.bandPlan()); }},
        {&CBViewModel::bandPlanChanged});
    section->addRow(FormSection::stackedRow(QStringLiteral("Band plan"), plan));

    auto* channel = new QComboBox;
    channel->setObjectName(QStringLiteral("channel"));
    binder.comboBox(
        channel,
        [&session] {
            std::vector<Choice> choices;
            for (const CBChannel& entry : CBBandPlans::channels(session.bandPlan())) {
                choices.push_back(
                    {QString::fromStdString(entry.displayName()), QString::fromStdString(CBBandPlans::key(entry))});
            }
            return choices;
        },
        // The channel a run uses: one the plan lacks (from a profile) runs on the plan's channel 19.
        {[&session] { return QVariant(QString::fromStdString(CBBandPlans::key(session.setup().channel))); },
         [&session](const QVariant& v) { session.selectChannel(v.toString()); },
         {}},
        {&CBViewModel::bandPlanChanged, &CBViewModel::channelNumberChanged, &CBViewModel::channelSetChanged});
    section->addRow(FormSection::stackedRow(QStringLiteral("CB channel"), channel));

    auto* use = new IconLine(QStringLiteral("info-circle"), TextStyle::caption, Tone::blue);
    use->setObjectName(QStringLiteral("channelUse"));
    section->addRow(use);
    binder.refresh(
        use,
        [&session, use] {
            const CBSetup setup = session.setup();
            const std::string text = CBBandPlans::useSentence(setup.bandPlan, setup.channel);
            use->setText(QString::fromStdString(text));
            use->setVisible(!text.empty());
        },
        {&CBViewModel::setupChanged});

    auto* mode = new IconLine(QStringLiteral("exclamation-triangle"), TextStyle::caption, Tone::orange);
    mode->setObjectName(QStringLiteral("modeWarning"));
    section->addRow(mode);
    binder.refresh(
        mode,
        [&session, mode] {
            const CBSetup setup = session.setup();
            const auto text = modeWarning(setup.bandPlan, setup.channel, session.powerMode());
            mode->setText(QString::fromStdString(text.value_or("")));
            mode->setVisible(text.has_value());
        },
        {&CBViewModel::powerModeChanged, &CBViewModel::setupChanged});
    return section;
}

}  // namespace kestrova
