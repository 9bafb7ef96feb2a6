// The Preferences dialog driven through its controls: the terrain folders
// added, kept once, moved and removed, then accepted.
#include "ui/FolderChooser.h"
#include "ui/PreferencesDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// Answers each folder dialog with the next of its answers (none: dismissed).
class ScriptedFolderChooser final : public FolderChooser {
public:
    std::optional<QString> chooseFolder(QWidget*, const QString&) override {
        if (answers.empty()) return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<QString>> answers;
};

class PreferencesDialogTest : public ::testing::Test {
protected:
    PreferencesDialogTest() : dialog({"/data/dem/lidar", "/data/dem/glo30"}, chooser) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    QPushButton* button(const char* name) { return dialog.findChild<QPushButton*>(QString::fromLatin1(name)); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void select(int row) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("terrainFolders"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    ScriptedFolderChooser chooser;
    PreferencesDialog dialog;
};

TEST_F(PreferencesDialogTest, TheControlsEditTheListOfTerrainFolders) {
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    chooser.answers = {QStringLiteral("/media/usb/Copernicus/"), std::nullopt, QStringLiteral("/data/dem/lidar")};
    click("addTerrainFolder");
    click("addTerrainFolder");  // dismissed
    click("addTerrainFolder");  // already listed
    EXPECT_EQ(dialog.terrainFolders(),
              (std::vector<fs::path>{"/data/dem/lidar", "/data/dem/glo30", "/media/usb/Copernicus"}));

    select(2);
    EXPECT_FALSE(button("moveTerrainFolderDown")->isEnabled());
    click("moveTerrainFolderUp");
    click("moveTerrainFolderUp");
    EXPECT_FALSE(button("moveTerrainFolderUp")->isEnabled()) << "at the top";
    EXPECT_EQ(dialog.terrainFolders(),
              (std::vector<fs::path>{"/media/usb/Copernicus", "/data/dem/lidar", "/data/dem/glo30"}));
    select(1);
    click("moveTerrainFolderDown");
    select(0);
    click("removeTerrainFolder");
    EXPECT_EQ(dialog.terrainFolders(), (std::vector<fs::path>{"/data/dem/glo30", "/data/dem/lidar"}));

    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace kestrova
