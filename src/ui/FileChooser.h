#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kestrova {

// What a file dialog is asked for: its title, the proposed file name (save
// only) and the name filter of the files it offers.
struct FileRequest {
    QString title;
    QString proposedName;
    QString nameFilter;
};

// Asks the user for a file to save to or to open. The desktop one shows a
// QFileDialog; tests answer without a modal dialog.
// Threads: used on the interface thread.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or none when the user dismissed the dialog.
    virtual std::optional<QString> chooseSaveFile(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<QString> chooseOpenFile(QWidget* parent, const FileRequest& request) = 0;
};

// QFileDialog, JSON suffix added to a saved name that has none.
class DialogFileChooser final : public FileChooser {
public:
    std::optional<QString> chooseSaveFile(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> chooseOpenFile(QWidget* parent, const FileRequest& request) override;
};

}  // namespace kestrova
