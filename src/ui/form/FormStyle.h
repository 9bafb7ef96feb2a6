#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

// The form's look: text styles, the system colours it names and tinted icons.
// Functions of the interface thread.
namespace kestrova::FormStyle {

enum class TextStyle { body, callout, caption, caption2 };
enum class Tone { primary, secondary, orange, red, blue, accent };

QFont font(TextStyle style, bool bold = false);
QColor color(Tone tone);
// One of the bundled black SVG icons (by file name without ".svg") in `tint`.
QIcon tintedIcon(const QString& name, const QColor& tint, int size = 16);

// A word-wrapped label in the given style and tone.
QLabel* textLabel(const QString& text, TextStyle style, Tone tone, QWidget* parent = nullptr);

}  // namespace kestrova::FormStyle
