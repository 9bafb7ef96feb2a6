#include "ui/form/FormSection.h"

#include "ui/form/FormStyle.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace kestrova {

FormSection::FormSection(const QString& header, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 10, 6, 2);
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
    rows_->setContentsMargins(6, 4, 6, 4);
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

QWidget* FormSection::stackedRow(const QString& label, QComboBox* picker) {
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(label, row));
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(8);
    picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(picker);
    return row;
}

QWidget* FormSection::labeledRow(const QString& label, QWidget* control, QLabel** labelOut) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* text = new QLabel(label, row);
    if (auto* picker = qobject_cast<QComboBox*>(control)) {
        // A picker takes the room its label leaves; its longest option may be cut short.
        picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        picker->setMinimumContentsLength(8);
        picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        line->addWidget(text, 0);
        line->addWidget(control, 1);
    } else {
        // A field keeps a fixed width; a long label wraps.
        text->setWordWrap(true);
        if (qobject_cast<QLineEdit*>(control)) control->setFixedWidth(110);
        line->addWidget(text, 1);
        line->addWidget(control, 0);
    }
    if (labelOut) *labelOut = text;
    return row;
}

}  // namespace kestrova
