#pragma once

#include <QDialog>

#include <filesystem>
#include <vector>

class QListWidget;
class QPushButton;

namespace kestrova {

class FolderChooser;

// The small Preferences dialog of File › Preferences…: the "Terrain sources"
// setting, the folders of the user's own elevation models in the order they are
// asked, with buttons to add a folder, remove the selected one and move it up or
// down. OK accepts the list as it stands; Cancel leaves it as it was given.
// Threads: an object of the interface thread.
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    PreferencesDialog(const std::vector<std::filesystem::path>& terrainFolders, FolderChooser& chooser,
                      QWidget* parent = nullptr);

    // The folders as the dialog shows them, in order.
    std::vector<std::filesystem::path> terrainFolders() const;

private:
    void addFolder();
    void removeFolder();
    void moveFolder(int by);
    void enableButtons();

    FolderChooser& chooser_;
    QListWidget* folders_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
};

}  // namespace kestrova
