#include "session/qt/ContactCheckViewModel.h"

#include "cb/ContactReportText.h"
#include "elevation/TerrainAccount.h"
#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCancelled.h"
#include "geodesy/CoordinateParsing.h"
#include "session/StationMessages.h"
#include "session/qt/CBViewModel.h"

#include <exception>

namespace kestrova {

ContactCheckViewModel::ContactCheckViewModel(CBViewModel& station, BackgroundJobs& jobs, QObject* parent)
    : QObject(parent), station_(station), check_(jobs) {
    // Every input of a check derives from these: the setup, the site, and the
    // receiver fields of the site parameters.
    for (auto signal : {&CBViewModel::setupChanged, &CBViewModel::siteLocationChanged,
                        &CBViewModel::receiverHeightMetersChanged, &CBViewModel::receiverGainDbiChanged,
                        &CBViewModel::calibrationDbChanged})
        connect(&station_, signal, this, [this] {
            if (target_) inputsMayHaveChanged();
        });
    connect(&station_, &CBViewModel::unitSystemChanged, this, &ContactCheckViewModel::readingLineChanged);
    connect(this, &ContactCheckViewModel::reportChanged, this, &ContactCheckViewModel::readingLineChanged);
}

// check_ stops the check in hand and drops its outcome.
ContactCheckViewModel::~ContactCheckViewModel() = default;

QString ContactCheckViewModel::readingLine() const {
    return report_ ? QString::fromStdString(contactReadingLine(*report_, station_.unitSystem())) : QString();
}

void ContactCheckViewModel::setTargetText(const QString& text) {
    if (targetText_ == text) return;
    targetText_ = text;
    emit targetTextChanged();
}

void ContactCheckViewModel::setIsActive(bool active) {
    if (isActive_ == active) return;
    isActive_ = active;
    emit isActiveChanged();
}

void ContactCheckViewModel::applyTargetText() {
    const auto coordinate = CoordinateParsing::parse(targetText_.toStdString());
    if (!coordinate) {
        setErrorMessage(QString::fromStdString(StationMessages::unreadableCoordinate(targetText_.toStdString())));
        return;
    }
    pickTarget(*coordinate);
}

void ContactCheckViewModel::pickTarget(const GeoCoordinate& coordinate) {
    const std::string shown = CoordinateParsing::format(coordinate);
    setTargetText(QString::fromStdString(shown));
    // The target is what the field shows, so that typing the shown text back
    // checks the same point.
    setTarget(CoordinateParsing::parse(shown).value_or(coordinate));
}

void ContactCheckViewModel::mapClicked(const GeoCoordinate& coordinate) {
    if (isActive_) pickTarget(coordinate);
}

void ContactCheckViewModel::setTarget(const GeoCoordinate& target) {
    const bool changed = !target_ || !(*target_ == target);
    target_ = target;
    if (changed) emit targetChanged();
    // Asking again for the same target checks again (after a failed download, say).
    inputs_.reset();
    inputsMayHaveChanged();
}

void ContactCheckViewModel::inputsMayHaveChanged() {
    const auto parameters = station_.station().siteParameters();
    const auto refusal = station_.station().contactRefusal();
    if (refusal || !parameters) {
        check_.stop();
        inputs_.reset();
        setReport(std::nullopt);
        setErrorMessage(QString::fromStdString(refusal.value_or(std::string())));
        setIsChecking(false);
        return;
    }
    Inputs inputs{station_.setup(), *parameters, *target_};
    // The fine profile of a check runs to the target, whatever the analysis radius.
    inputs.parameters.maxAnalysisRangeKm = 0.0;
    if (inputs_ && *inputs_ == inputs) return;
    check_.stop();
    inputs_ = inputs;
    setReport(std::nullopt);
    setErrorMessage({});
    try {
        startCheck(inputs);
    } catch (const std::exception& error) {
        inputs_.reset();
        setErrorMessage(QString::fromStdString(StationMessages::contactCheckFailed(error.what())));
        setIsChecking(false);
        return;
    }
    setIsChecking(true);
}

void ContactCheckViewModel::startCheck(const Inputs& inputs) {
    // The check works on its own copies, and on a share of the provider so that
    // the provider outlives the check even when the window goes first.
    check_.start(
        [provider = station_.elevationProvider(), inputs](std::stop_token stop, const JobSlot<Outcome>::Report&) {
            TerrainRecorder terrain(provider);
            ContactReport report = checkContact(inputs.setup, inputs.parameters, inputs.target, terrain,
                                                ContactSampling::fineProfile, std::move(stop));
            return Outcome{std::move(report), kestrova::terrainNotice(terrain.account())};
        },
        [this](Outcome outcome) { checkSucceeded(std::move(outcome)); },
        [this](std::exception_ptr error) { checkFailed(error); });
}

void ContactCheckViewModel::checkSucceeded(Outcome outcome) {
    setReport(std::move(outcome.report), QString::fromStdString(outcome.terrainNotice));
    setIsChecking(false);
}

void ContactCheckViewModel::checkFailed(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CoverageCancelled&) {
        // Stopped by the application (quitting): idle, with nothing to show.
        inputs_.reset();
    } catch (const ContactCheckError& refusal) {
        setErrorMessage(QString::fromStdString(refusal.what()));
    } catch (const std::exception& failure) {
        setErrorMessage(QString::fromStdString(StationMessages::contactCheckFailed(failure.what())));
    } catch (...) {
        setErrorMessage(QString::fromStdString(StationMessages::contactCheckFailed("unknown error")));
    }
    setIsChecking(false);
}

void ContactCheckViewModel::setIsChecking(bool checking) {
    if (isChecking_ == checking) return;
    isChecking_ = checking;
    emit isCheckingChanged();
}

void ContactCheckViewModel::setErrorMessage(const QString& message) {
    if (errorMessage_ == message) return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

void ContactCheckViewModel::setReport(std::optional<ContactReport> report, const QString& terrainNotice) {
    if (!report && !report_) return;
    report_ = std::move(report);
    terrainNotice_ = terrainNotice;
    emit reportChanged();
}

}  // namespace kestrova
