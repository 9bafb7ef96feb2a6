#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kestrova {

// Asks the user for a folder. The desktop one shows a QFileDialog; tests answer
// without a modal dialog. Threads: used on the interface thread.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    // The chosen folder, or none when the user dismissed the dialog.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title) = 0;
};

// QFileDialog, folders only.
class DialogFolderChooser final : public FolderChooser {
public:
    std::optional<QString> chooseFolder(QWidget* parent, const QString& title) override;
};

}  // namespace kestrova
