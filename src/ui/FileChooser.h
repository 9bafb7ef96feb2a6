#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kestrova {

// What a file dialog is asked for: its title, the proposed file name (save
// only), the name filters of the files it offers (";;" between several), and
// the suffix a saved name without one gets (that of the chosen filter's first
// pattern once the user picks another filter).
struct FileRequest {
    QString title;
    QString proposedName;
    QString nameFilter;
    QString defaultSuffix = QStringLiteral("json");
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

// QFileDialog; a saved name without a suffix gets the request's.
class DialogFileChooser final : public FileChooser {
public:
    std::optional<QString> chooseSaveFile(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> chooseOpenFile(QWidget* parent, const FileRequest& request) override;
};

}  // namespace kestrova
