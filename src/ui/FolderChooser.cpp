#include "ui/FolderChooser.h"

#include <QFileDialog>

namespace kestrova {

std::optional<QString> DialogFolderChooser::chooseFolder(QWidget* parent, const QString& title) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

}  // namespace kestrova
