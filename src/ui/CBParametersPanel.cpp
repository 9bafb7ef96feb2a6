#include "ui/CBParametersPanel.h"

#include "ui/LogoHeaderView.h"
#include "ui/ProfileDialogs.h"
#include "ui/form/FormSection.h"
#include "ui/form/FormSections.h"
#include "ui/form/FormWidgets.h"
#include "ui/form/RelaySearchRows.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrova {

CBParametersPanel::CBParametersPanel(CBViewModel& session, ContactCheckViewModel& contactCheck,
                                     SignalReportsViewModel& reports, std::function<void()> importReports,
                                     UrlOpener& urlOpener, FileChooser& fileChooser, QWidget* parent)
    : QWidget(parent), binder_(session), contactBinder_(contactCheck) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new LogoHeaderView(100, this));
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("form"));
    auto* sections = new QVBoxLayout(form);
    sections->setContentsMargins(0, 0, 0, 12);
    sections->setSpacing(4);
    for (FormSection* section :
         {unitsSection(binder_), locationSection(binder_), setupSection(binder_, fileChooser), powerSection(binder_),
          channelSection(binder_), analysisSection(binder_), calculateSection(binder_),
          contactCheckSection(contactBinder_), comparisonSection(binder_),
          signalReportsSection(binder_, reports, std::move(importReports)), profileSection(binder_),
          contactSection(binder_, urlOpener)})
        sections->addWidget(section);
    sections->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(form);
    column->addWidget(scroll, 1);

    new ProfileDialogs(session, fileChooser, this);
}

void CBParametersPanel::addRelaySearch(RelaySearchViewModel& relay) {
    auto* group = findChild<CollapsibleGroup*>(QStringLiteral("contactCheck"));
    if (group == nullptr) return;
    QWidget* content = group->contentLayout()->parentWidget();
    group->contentLayout()->addWidget(relaySearchRows(relay, content));
}

}  // namespace kestrova
