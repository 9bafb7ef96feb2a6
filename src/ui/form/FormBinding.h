#pragma once

#include <QString>
#include <QVariant>

#include "base/RawValue.h"

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QWidget;

namespace kestrova {

class CBViewModel;
class NumberField;

// One option of a picker: the text shown and the session value it stands for.
struct Choice {
    QString text;
    QVariant value;
};

// UTF-8 text of the core as a QString.
inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Every case of an enum with raw values, in declaration order, shown by its
// displayName() and standing for its integer value.
template <class Enum>
std::vector<Choice> enumChoices() {
    std::vector<Choice> choices;
    for (Enum option : RawValueCases<Enum>::cases)
        choices.push_back({qs(displayName(option)), static_cast<int>(option)});
    return choices;
}

// How a control reaches its session field: read and write the value, and the
// reaction that follows a change made by the user.
struct FieldAccess {
    std::function<QVariant()> read;
    std::function<void(const QVariant&)> write;
    std::function<void()> reaction;  // optional
};

// Binds form controls to a session under one rule: only the control's user-edit
// signal (activated, buttonClicked, committed, textEdited, clicked) writes the
// session and may run a reaction, and only when the value really changed; the
// session's notifications only refresh controls, under a signal blocker. A
// session's own writes (a profile load, the power cut-back) therefore never run a
// reaction.
// Threads: an object of the interface thread.
class FormBinder {
public:
    using Notify = void (CBViewModel::*)();

    explicit FormBinder(CBViewModel& session) : session_(session) {}
    CBViewModel& session() const { return session_; }

    // A pop-up picker; its options are rebuilt from `choices` on each refresh.
    void comboBox(QComboBox* box, std::function<std::vector<Choice>()> choices, FieldAccess access,
                  std::initializer_list<Notify> refreshOn);
    // Segmented picker: checkable buttons of `group`, each with its value in the
    // "choice" property.
    void segmented(QButtonGroup* group, FieldAccess access, std::initializer_list<Notify> refreshOn);
    // A numeric field showing a double.
    void number(NumberField* field, FieldAccess access, std::initializer_list<Notify> refreshOn);
    // A text field written as the user types.
    void text(QLineEdit* field, FieldAccess access, std::initializer_list<Notify> refreshOn);
    // Runs `update` now and whenever one of the signals fires, for as long as
    // `owner` lives.
    void refresh(QWidget* owner, std::function<void()> update, std::initializer_list<Notify> refreshOn);

private:
    void userEdit(const FieldAccess& access, const QVariant& value);

    CBViewModel& session_;
};

}  // namespace kestrova
