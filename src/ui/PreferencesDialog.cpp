#include "ui/PreferencesDialog.h"

#include "ui/FolderChooser.h"
#include "ui/form/FormStyle.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrova {

namespace {

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setAutoDefault(false);
    return made;
}

}  // namespace

PreferencesDialog::PreferencesDialog(const std::vector<std::filesystem::path>& terrainFolders,
                                     FolderChooser& chooser, QWidget* parent)
    : QDialog(parent),
      chooser_(chooser),
      folders_(new QListWidget(this)),
      remove_(button(QStringLiteral("Remove"), "removeTerrainFolder", this)),
      up_(button(QStringLiteral("Move Up"), "moveTerrainFolderUp", this)),
      down_(button(QStringLiteral("Move Down"), "moveTerrainFolderDown", this)) {
    setWindowTitle(QStringLiteral("Preferences"));
    setObjectName(QStringLiteral("preferences"));
    auto* group = new QGroupBox(QStringLiteral("Terrain sources"), this);
    auto* caption = FormStyle::textLabel(
        QStringLiteral("Folders of your own elevation models: GeoTIFF (such as Copernicus GLO-30), HGT, DTED, "
                       "ASC or any one-band raster GDAL reads, in any coordinate system. Where a model has data "
                       "it is used before SRTM, the first folder first. SRTM has no data north of 60°\u00a0N or "
                       "south of 56°\u00a0S."),
        FormStyle::TextStyle::caption, FormStyle::Tone::secondary, group);
    folders_->setObjectName(QStringLiteral("terrainFolders"));
    for (const std::filesystem::path& folder : terrainFolders) {
        folders_->addItem(QString::fromStdString(folder.string()));
    }
    auto* add = button(QStringLiteral("Add Folder…"), "addTerrainFolder", group);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* each : {add, remove_, up_, down_}) buttons->addWidget(each);
    buttons->addStretch();
    auto* column = new QVBoxLayout(group);
    column->addWidget(caption);
    column->addWidget(folders_);
    column->addLayout(buttons);

    auto* answer = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(answer);
    resize(560, 340);

    connect(add, &QPushButton::clicked, this, &PreferencesDialog::addFolder);
    connect(remove_, &QPushButton::clicked, this, &PreferencesDialog::removeFolder);
    connect(up_, &QPushButton::clicked, this, [this] { moveFolder(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { moveFolder(1); });
    connect(folders_, &QListWidget::currentRowChanged, this, &PreferencesDialog::enableButtons);
    connect(answer, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(answer, &QDialogButtonBox::rejected, this, &QDialog::reject);
    enableButtons();
}

std::vector<std::filesystem::path> PreferencesDialog::terrainFolders() const {
    std::vector<std::filesystem::path> folders;
    for (int row = 0; row < folders_->count(); ++row) folders.emplace_back(folders_->item(row)->text().toStdString());
    return folders;
}

void PreferencesDialog::addFolder() {
    const std::optional<QString> chosen = chooser_.chooseFolder(this, QStringLiteral("Add a Terrain Folder"));
    if (!chosen) return;
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(*chosen));
    // A folder already listed keeps its place.
    const QList<QListWidgetItem*> listed = folders_->findItems(folder, Qt::MatchExactly);
    if (!listed.isEmpty()) {
        folders_->setCurrentItem(listed.constFirst());
        return;
    }
    folders_->addItem(folder);
    folders_->setCurrentRow(folders_->count() - 1);
}

void PreferencesDialog::removeFolder() {
    delete folders_->takeItem(folders_->currentRow());
    enableButtons();
}

void PreferencesDialog::moveFolder(int by) {
    const int row = folders_->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= folders_->count()) return;
    folders_->insertItem(to, folders_->takeItem(row));
    folders_->setCurrentRow(to);
}

void PreferencesDialog::enableButtons() {
    const int row = folders_->currentRow();
    remove_->setEnabled(row >= 0);
    up_->setEnabled(row > 0);
    down_->setEnabled(row >= 0 && row + 1 < folders_->count());
}

}  // namespace kestrova
