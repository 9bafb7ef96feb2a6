#include "ui/ProfileDialogs.h"

#include "session/qt/CBViewModel.h"
#include "ui/FileChooser.h"

#include <QTimer>
#include <QWidget>

namespace kestrova {

ProfileDialogs::ProfileDialogs(CBViewModel& session, FileChooser& chooser, QWidget* dialogParent)
    : QObject(dialogParent), session_(session), chooser_(chooser), dialogParent_(dialogParent) {
    connect(&session_, &CBViewModel::isPresentingSaveDialogChanged, this, [this] {
        if (session_.isPresentingSaveDialog()) QTimer::singleShot(0, this, &ProfileDialogs::presentSave);
    });
    connect(&session_, &CBViewModel::isPresentingLoadDialogChanged, this, [this] {
        if (session_.isPresentingLoadDialog()) QTimer::singleShot(0, this, &ProfileDialogs::presentLoad);
    });
}

void ProfileDialogs::presentSave() {
    if (!session_.isPresentingSaveDialog()) return;
    const auto path = chooser_.chooseSaveFile(
        dialogParent_, {QStringLiteral("Save Profile"), QString::fromLatin1(proposedFileName), QString::fromLatin1(jsonFilter)});
    if (path) session_.handleExportResult(ProfileFileOutcome::chosen(*path));
    session_.setIsPresentingSaveDialog(false);
}

void ProfileDialogs::presentLoad() {
    if (!session_.isPresentingLoadDialog()) return;
    const auto path = chooser_.chooseOpenFile(dialogParent_,
                                              {QStringLiteral("Load Profile"), {}, QString::fromLatin1(jsonFilter)});
    if (path) session_.handleImportResult(ProfileFileOutcome::chosen(*path));
    session_.setIsPresentingLoadDialog(false);
}

}  // namespace kestrova
