#include "session/qt/ContactCheckViewModel.h"

#include "cb/ContactReportText.h"
#include "engine/CoverageCancelled.h"
#include "geodesy/CoordinateParsing.h"
#include "session/StationMessages.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/CoverageRuns.h"

#include <QPointer>

#include <exception>
#include <memory>

namespace kestrova {

ContactCheckViewModel::ContactCheckViewModel(CBViewModel& station, CoverageRuns& runs, QObject* parent)
    : QObject(parent), station_(station), runs_(runs) {
    // Every input of a check derives from these: the setup, the site, and the
    // receiver fields of the site parameters.
    for (auto signal : {&CBViewModel::setupChanged, &CBViewModel::siteLocationChanged,
                        &CBViewModel::receiverHeightMetersChanged, &CBViewModel::receiverGainDbiChanged,
                        &CBViewModel::maxRangeKmChanged})
        connect(&station_, signal, this, [this] {
            if (target_) inputsMayHaveChanged();
        });
    connect(&station_, &CBViewModel::unitSystemChanged, this, &ContactCheckViewModel::readingLineChanged);
    connect(this, &ContactCheckViewModel::reportChanged, this, &ContactCheckViewModel::readingLineChanged);
}

ContactCheckViewModel::~ContactCheckViewModel() { stopCheck(); }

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
    const auto refusal = station_.station().runRefusal();
    if (refusal || !parameters) {
        stopCheck();
        inputs_.reset();
        setReport(std::nullopt);
        setErrorMessage(QString::fromStdString(refusal.value_or(std::string())));
        setIsChecking(false);
        return;
    }
    Inputs inputs{station_.setup(), *parameters, *target_};
    if (inputs_ && *inputs_ == inputs) return;
    stopCheck();
    inputs_ = inputs;
    setReport(std::nullopt);
    setErrorMessage({});
    setIsChecking(true);
    startCheck(inputs);
}

void ContactCheckViewModel::stopCheck() {
    if (checkStop_) checkStop_->request_stop();
    checkStop_.reset();
    ++currentCheck_;  // whatever the stopped check still reports is dropped
}

namespace {

// What a check works on: its own copies, and a share of the provider so that the
// provider outlives the check even when the window goes first.
struct CheckWork {
    std::shared_ptr<ElevationProviding> provider;
    CBSetup setup;
    SiteParameters parameters;
    GeoCoordinate target;
};

}  // namespace

void ContactCheckViewModel::startCheck(const Inputs& inputs) {
    const auto work = std::make_shared<const CheckWork>(
        CheckWork{station_.elevationProvider(), inputs.setup, inputs.parameters, inputs.target});
    const std::uint64_t check = currentCheck_;
    // Reports hold this object weakly; they are read on this thread only.
    const QPointer<ContactCheckViewModel> self(this);
    CoverageRuns* const runs = &runs_;
    checkStop_ = runs_.start([work, self, runs, check](std::stop_token stop) {
        try {
            ContactReport report = checkContact(work->setup, work->parameters, work->target, *work->provider,
                                                ContactSampling::fineProfile, stop);
            runs->post([self, check, report = std::move(report)]() mutable {
                if (self) self->checkSucceeded(check, std::move(report));
            });
        } catch (const CoverageCancelled&) {
            runs->post([self, check] {
                if (self) self->checkCancelled(check);
            });
        } catch (const ContactCheckError& refusal) {
            runs->post([self, check, message = QString::fromStdString(refusal.what())] {
                if (self) self->checkFailed(check, message);
            });
        } catch (const std::exception& error) {
            runs->post([self, check, message = QString::fromStdString(StationMessages::contactCheckFailed(error.what()))] {
                if (self) self->checkFailed(check, message);
            });
        } catch (...) {
            runs->post([self, check] {
                if (self) self->checkFailed(check, QString::fromStdString(StationMessages::contactCheckFailed("unknown error")));
            });
        }
    });
}

void ContactCheckViewModel::checkSucceeded(std::uint64_t check, ContactReport report) {
    if (check != currentCheck_) return;
    checkStop_.reset();
    setReport(std::move(report));
    setIsChecking(false);
}

void ContactCheckViewModel::checkFailed(std::uint64_t check, const QString& message) {
    if (check != currentCheck_) return;
    checkStop_.reset();
    setErrorMessage(message);
    setIsChecking(false);
}

void ContactCheckViewModel::checkCancelled(std::uint64_t check) {
    // Stopped by the application (quitting): idle, with nothing to show.
    if (check != currentCheck_) return;
    checkStop_.reset();
    inputs_.reset();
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

void ContactCheckViewModel::setReport(std::optional<ContactReport> report) {
    if (!report && !report_) return;
    report_ = std::move(report);
    emit reportChanged();
}

}  // namespace kestrova
