#pragma once

#include <QObject>

namespace kestrova {

class CBViewModel;
class FileChooser;

// Presents the profile save and open dialogs while the session's two flags say
// so, hands the outcome to the session's handlers and lowers the flag again.
// The dialog opens from the event loop, never inside the flag's notification.
// Threads: an object of the interface thread.
class ProfileDialogs : public QObject {
    Q_OBJECT

public:
    static constexpr const char* proposedFileName = "CBProfile.json";
    static constexpr const char* jsonFilter = "JSON files (*.json)";

    // `dialogParent` is the widget the dialogs belong to.
    ProfileDialogs(CBViewModel& session, FileChooser& chooser, QWidget* dialogParent);

private:
    void presentSave();
    void presentLoad();

    CBViewModel& session_;
    FileChooser& chooser_;
    QWidget* dialogParent_;
};

}  // namespace kestrova
