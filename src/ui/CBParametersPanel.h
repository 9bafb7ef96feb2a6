#pragma once

#include "ui/form/FormBinding.h"

#include <QWidget>

#include <functional>

namespace kestrova {

class CBViewModel;
class ContactCheckViewModel;
class FileChooser;
class RelaySearchViewModel;
class SignalReportsViewModel;
class UrlOpener;

// The form column of a window: the logo header, a divider and the twelve sections
// in one vertically scrolling grouped form, every control bound to the session;
// the profile dialogs hang on it. It keeps no state of its own but the editing
// state of its fields and whether the receiver group is open.
// Threads: an object of the interface thread.
class CBParametersPanel : public QWidget {
    Q_OBJECT

public:
    // The sessions, the URL opener and the file chooser must outlive the panel;
    // `importReports` asks for a file of signal reports.
    CBParametersPanel(CBViewModel& session, ContactCheckViewModel& contactCheck, SignalReportsViewModel& reports,
                      std::function<void()> importReports, UrlOpener& urlOpener, FileChooser& fileChooser,
                      QWidget* parent = nullptr);

    // Adds the contact check's relay search ("Find a relay spot") under the check;
    // `relay` must outlive the panel.
    void addRelaySearch(RelaySearchViewModel& relay);

private:
    FormBinder binder_;
    ContactBinder contactBinder_;
};

}  // namespace kestrova
