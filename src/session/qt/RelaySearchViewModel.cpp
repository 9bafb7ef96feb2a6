#include "session/qt/RelaySearchViewModel.h"

#include "cb/CBBands.h"
#include "engine/CoverageCancelled.h"
#include "heatmap/HeatMapPostSpacing.h"
#include "session/CBStation.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "base/TextFormat.h"
#include "geodesy/CoordinateParsing.h"
#include "cb/ContactReportText.h"

namespace kestrova {

namespace {

CBSetup baseStation() {
    CBStation relay;
    relay.selectCategory(CBSetupCategory::base);
    return relay.setup();
}

}  // namespace

RelaySearchViewModel::RelaySearchViewModel(CBViewModel& station, ContactCheckViewModel& check, BackgroundJobs& jobs,
                                           QObject* parent)
    : QObject(parent), station_(station), check_(check), relaySetup_(baseStation()), search_(jobs) {
    connect(&check_, &ContactCheckViewModel::reportChanged, this, &RelaySearchViewModel::reportChanged);
}

// search_ stops the search in hand and drops its outcome.
RelaySearchViewModel::~RelaySearchViewModel() = default;

bool RelaySearchViewModel::canSearch() const {
    const auto& report = check_.report();
    return report && !report->band && check_.target().has_value();
}

void RelaySearchViewModel::findSpot() {
    if (!canSearch()) return;
    const auto parameters = station_.station().siteParameters();
    if (!parameters) return;
    const CBSetup setup = station_.setup();
    const RelayEnd a = Relay::end(setup, *parameters, relaySetup_, CBViewModel::fallbackPostSpacingArcSeconds);
    const auto [otherSetup, otherSite] = Relay::otherStation(setup, *parameters, *check_.target());
    const RelayEnd b = Relay::end(otherSetup, otherSite, relaySetup_, CBViewModel::fallbackPostSpacingArcSeconds);
    setErrorMessage({});
    setProgress(0.0);
    // The search works on its own copies, and on a share of the provider so that
    // the provider outlives the search even when the window goes first.
    search_.start(
        [this, provider = station_.elevationProvider(), calculator = station_.heatMapCalculator(),
         postSpacing = station_.postSpacingSource(), a, b](std::stop_token stop,
                                                           const JobSlot<RelayResult>::Report& report) {
            const double arcSeconds =
                heatMapPostSpacing(postSpacing ? postSpacing(a.site.location, stop) : std::nullopt).arcSeconds;
            RelayEnd fromA = a, fromB = b;
            fromA.inputs.postSpacingArcSeconds = arcSeconds;
            fromB.inputs.postSpacingArcSeconds = arcSeconds;
            // Reports reach this object only while this search is its current one.
            const auto show = [this, &report](double fraction) { report([this, fraction] { setProgress(fraction); }); };
            return computeRelay(calculator, fromA, fromB, *provider, show, stop);
        },
        [this](RelayResult result) { searchSucceeded(std::move(result)); },
        [this](std::exception_ptr error) { searchFailed(error); });
    setIsSearching(true);
}

void RelaySearchViewModel::stop() {
    search_.stop();
    setIsSearching(false);
}

void RelaySearchViewModel::reportChanged() {
    search_.stop();
    setIsSearching(false);
    setErrorMessage({});
    setResult(std::nullopt);
    emit canSearchChanged();
}

void RelaySearchViewModel::searchSucceeded(RelayResult result) {
    setResult(std::move(result.map));
    setIsSearching(false);
}

void RelaySearchViewModel::searchFailed(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CoverageCancelled&) {
        // Stopped by the application (quitting): nothing to show.
    } catch (const std::exception& failure) {
        setErrorMessage(QString::fromStdString(std::string("The relay search failed: ") + failure.what()));
    } catch (...) {
        setErrorMessage(QStringLiteral("The relay search failed."));
    }
    setIsSearching(false);
}

void RelaySearchViewModel::setIsSearching(bool searching) {
    if (isSearching_ == searching) return;
    isSearching_ = searching;
    emit isSearchingChanged();
}

void RelaySearchViewModel::setProgress(double fraction) {
    if (progress_ == fraction) return;
    progress_ = fraction;
    emit progressChanged();
}

void RelaySearchViewModel::setErrorMessage(const QString& message) {
    if (errorMessage_ == message) return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

void RelaySearchViewModel::setResult(std::optional<RelayMap> map) {
    if (!map && !map_ && spotLine_.isEmpty()) return;
    map_ = std::move(map);
    std::string line;
    if (map_ && map_->best) {
        const RelaySpot& best = *map_->best;
        line = "Relay spot " + CoordinateParsing::format(best.location) + ", weakest "
               + sMeterReading(best.weakestDbm()) + " (" + TextFormat::fixed(best.weakestDbm(), 1)
               + " dBm): " + Relay::spotLine(best);
    } else if (map_) {
        line = "No relay spot joins the two stations at marginal (S3) or better within the analysis radius of both.";
    }
    spotLine_ = QString::fromStdString(line);
    emit resultChanged();
}

}  // namespace kestrova
