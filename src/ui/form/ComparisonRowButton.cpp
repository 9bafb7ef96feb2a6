#include "ui/form/ComparisonRowButton.h"

#include "ui/form/FormText.h"
#include "ui/form/FormWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrova {

using FormStyle::TextStyle;
using FormStyle::Tone;

ComparisonRowButton::ComparisonRowButton(QWidget* parent)
    : QAbstractButton(parent), name_(FormStyle::textLabel({}, TextStyle::callout, Tone::primary)),
      figures_(FormStyle::textLabel({}, TextStyle::caption, Tone::secondary)),
      note_(FormStyle::textLabel({}, TextStyle::caption2, Tone::orange)), indicator_(new QLabel),
      spinner_(new BusySpinner(16)) {
    name_->setFont(FormStyle::font(TextStyle::callout, true));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(name_);
    texts->addWidget(figures_);
    texts->addWidget(note_);
    row->addLayout(texts, 1);
    row->addWidget(indicator_, 0, Qt::AlignTop);
    row->addWidget(spinner_, 0, Qt::AlignTop);
    for (QWidget* child : {static_cast<QWidget*>(name_), static_cast<QWidget*>(figures_),
                           static_cast<QWidget*>(note_), static_cast<QWidget*>(indicator_),
                           static_cast<QWidget*>(spinner_)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Selects this antenna and calculates its coverage"));
    setAccessibleDescription(toolTip());
}

void ComparisonRowButton::display(const ComparisonRow& row, UnitSystem units, bool calculating) {
    id_ = row.antenna.id;
    selected_ = row.isSelected;
    name_->setText(QString::fromStdString(row.antenna.name));
    figures_->setText(QString::fromStdString(FormText::comparisonFigures(row, units)));
    note_->setText(QString::fromStdString(row.note.value_or("")));
    note_->setVisible(row.note.has_value());
    spinner_->setVisible(selected_ && calculating);
    indicator_->setVisible(!(selected_ && calculating));
    const QColor tint = FormStyle::color(selected_ ? Tone::accent : Tone::secondary);
    indicator_->setPixmap(FormStyle::tintedIcon(selected_ ? QStringLiteral("checkmark-circle-fill")
                                                          : QStringLiteral("circle"),
                                                tint, 18)
                              .pixmap(18, 18));
    if (calculating && window()->focusWidget() == this) clearFocus();  // focus handed on would scroll the form
    setEnabled(!calculating);
    // Checked carries the selection to accessibility; a click re-shows the session's choice.
    setCheckable(true);
    setChecked(selected_);
    setAccessibleName(QString::fromStdString(row.antenna.name + ", " + FormText::number(row.gainDbi, 1) + " dBi"));
    update();
}

QSize ComparisonRowButton::sizeHint() const {
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

void ComparisonRowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QColor accent = FormStyle::color(Tone::accent);
    if (selected_) {
        QColor fill = accent;
        fill.setAlphaF(0.15);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(accent, 1.0));
    } else {
        QColor outline = FormStyle::color(Tone::primary);
        outline.setAlphaF(0.6 * 0.3);
        painter.setPen(QPen(outline, 1.0));
    }
    painter.drawPath(shape);
}

}  // namespace kestrova
