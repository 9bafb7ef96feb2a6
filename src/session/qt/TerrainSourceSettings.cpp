#include "session/qt/TerrainSourceSettings.h"

#include <QSettings>
#include <QString>
#include <QStringList>

namespace kestrova::TerrainSourceSettings {

namespace {

const QString foldersKey = QStringLiteral("terrainSources/folders");

}  // namespace

std::vector<std::filesystem::path> folders(const QSettings& settings) {
    std::vector<std::filesystem::path> saved;
    for (const QString& folder : settings.value(foldersKey).toStringList()) {
        if (!folder.isEmpty()) saved.emplace_back(folder.toStdString());
    }
    return saved;
}

void setFolders(QSettings& settings, const std::vector<std::filesystem::path>& folders) {
    QStringList list;
    for (const std::filesystem::path& folder : folders) list.push_back(QString::fromStdString(folder.string()));
    if (list.isEmpty()) {
        settings.remove(foldersKey);
    } else {
        settings.setValue(foldersKey, list);
    }
    settings.sync();
}

}  // namespace kestrova::TerrainSourceSettings
