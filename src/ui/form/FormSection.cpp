#include "ui/form/FormSection.h"

#include "ui/form/FormStyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace kestrova {

FormSection::FormSection(const QString& header, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 2);
    column->setSpacing(4);
    if (!header.isEmpty()) {
        QLabel* caption = FormStyle::textLabel(header, FormStyle::TextStyle::caption, FormStyle::Tone::secondary);
        caption->setFont(FormStyle::font(FormStyle::TextStyle::caption, true));
        caption->setContentsMargins(4, 0, 0, 0);
        column->addWidget(caption);
    }
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("formCard"));
    card->setStyleSheet(QStringLiteral("#formCard { background: palette(base); border-radius: 8px; "
                                       "border: 1px solid palette(midlight); }"));
    rows_ = new QVBoxLayout(card);
    rows_->setContentsMargins(10, 6, 10, 6);
    rows_->setSpacing(0);
    column->addWidget(card);
}

QWidget* FormSection::addRow(QWidget* row) {
    if (rows_->count() > 0) {
        auto* rule = new QFrame;
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(QStringLiteral("color: palette(midlight);"));
        rule->setFixedHeight(1);
        rule->setVisible(!row->isHidden());
        rows_->addWidget(rule);
        row->setProperty("rule", QVariant::fromValue(static_cast<QObject*>(rule)));
        row->installEventFilter(this);
    }
    row->setContentsMargins(0, 6, 0, 6);
    rows_->addWidget(row);
    return row;
}

bool FormSection::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        if (auto* rule = qobject_cast<QWidget*>(watched->property("rule").value<QObject*>()))
            rule->setVisible(event->type() == QEvent::ShowToParent);
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* FormSection::labeledRow(const QString& label, QWidget* control, QLabel** labelOut) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* text = new QLabel(label, row);
    text->setWordWrap(true);
    line->addWidget(text, 1);
    line->addWidget(control, 0);
    if (labelOut) *labelOut = text;
    return row;
}

}  // namespace kestrova
