#include "session/qt/CBViewModel.h"

#include "session/CBPatternFileReading.h"
#include "session/CBProfileError.h"
#include "session/ContactAddress.h"
#include "session/ContactEmail.h"
#include "session/StationMessages.h"

#include <QFileInfo>

#include <chrono>
#include <filesystem>

namespace kestrova {

namespace {

std::filesystem::path toPath(const QString& filePath) { return std::filesystem::path(filePath.toStdString()); }

}  // namespace

void CBViewModel::beginSaveProfile() {
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    // The profile keeps the station's own reach, whichever direction is shown.
    auto profile = station_.profile(std::string(CBProfileDocument::defaultFileName), now,
                                    coverage_ ? std::optional<CoverageResult>(coverage_->heard) : std::nullopt);
    if (!profile) {
        setErrorMessage(QString::fromUtf8(StationMessages::saveNeedsLocation.data(),
                                          static_cast<int>(StationMessages::saveNeedsLocation.size())));
        return;
    }
    setProfileDocumentToExport(CBProfileDocument{std::move(*profile)});
    setIsPresentingSaveDialog(true);
}

void CBViewModel::handleExportResult(const ProfileFileOutcome& outcome) {
    if (!outcome.succeeded) {
        setErrorMessage(QString::fromStdString(StationMessages::profileSaveFailed(outcome.errorText.toStdString())));
    } else if (!profileDocumentToExport_) {
        setErrorMessage(QString::fromStdString(StationMessages::profileSaveFailed("there is no profile to save.")));
    } else {
        try {
            profileDocumentToExport_->write(toPath(outcome.filePath));
            const QString fileName = QFileInfo(outcome.filePath).fileName();
            setStatusMessage(QString::fromStdString(StationMessages::profileSaved(fileName.toStdString())));
            setErrorMessage({});
        } catch (const CBProfileError& error) {
            setErrorMessage(QString::fromStdString(StationMessages::profileSaveFailed(error.what())));
        }
    }
    setProfileDocumentToExport(std::nullopt);
}

void CBViewModel::handleImportResult(const ProfileFileOutcome& outcome) {
    if (!outcome.succeeded) {
        setErrorMessage(QString::fromStdString(StationMessages::profileLoadFailed(outcome.errorText.toStdString())));
        return;
    }
    CBProfile profile;
    try {
        profile = CBProfileDocument::read(toPath(outcome.filePath)).profile;
    } catch (const CBProfileError& error) {
        setErrorMessage(QString::fromStdString(StationMessages::profileLoadFailed(error.what())));
        return;
    }
    // The whole file is read and decoded: now it is applied whole.
    std::vector<std::string> notes;
    editStation([&](CBStation& s) {
        notes = s.apply(profile);
        // A pattern file is small and bounded: read here, as the profile was.
        if (auto note = CBPatternFileReading::readStationPattern(s)) notes.push_back(std::move(*note));
    });
    setShowPowerLimitNotice(false);
    resultInputs_.reset();
    setCoverage(std::nullopt);
    setHeatMapResult(nullptr);
    std::string status = StationMessages::profileLoaded(profile.name);
    for (const std::string& note : notes) status += " " + note;
    setStatusMessage(QString::fromStdString(status));
    setErrorMessage({});
}

std::optional<QString> CBViewModel::buildContactEmailURL() {
    const ContactEmailDraft draft = coverage_ ? ContactEmail::draft(station_, *coverage_, configuredContactAddress())
                                              : ContactEmail::draft(station_, std::nullopt, configuredContactAddress());
    if (!draft.url) {
        setErrorMessage(QString::fromStdString(draft.refusal.value_or("Couldn't build the email draft.")));
        return std::nullopt;
    }
    setErrorMessage({});
    return QString::fromStdString(*draft.url);
}

void CBViewModel::reportEmailNotOpened() {
    setErrorMessage(QString::fromStdString(ContactEmail::notOpenedMessage(configuredContactAddress())));
}

}  // namespace kestrova
