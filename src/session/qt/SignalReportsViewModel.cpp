#include "session/qt/SignalReportsViewModel.h"

#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCancelled.h"
#include "engine/FanOut.h"
#include "reports/ReportPrediction.h"
#include "session/qt/CBViewModel.h"

#include <algorithm>

namespace kestrova {

namespace {

// The figures of `model` in `scores`, or none.
std::optional<ModelScore> scoreOf(const std::vector<ModelScore>& scores, CBPredictionModel model) {
    const auto found =
        std::find_if(scores.begin(), scores.end(), [model](const ModelScore& s) { return s.model == model; });
    if (found == scores.end()) return std::nullopt;
    return *found;
}

}  // namespace

SignalReportsViewModel::SignalReportsViewModel(CBViewModel& station, BackgroundJobs& jobs, QObject* parent)
    : QObject(parent), station_(station), jobs_(jobs), job_(jobs) {
    // Every prediction at a report derives from these.
    for (auto signal : {&CBViewModel::setupChanged, &CBViewModel::siteLocationChanged,
                        &CBViewModel::receiverHeightMetersChanged, &CBViewModel::receiverGainDbiChanged,
                        &CBViewModel::calibrationDbChanged})
        connect(&station_, signal, this, [this] {
            if (file_) inputsMayHaveChanged();
        });
}

// job_ stops the job in hand and drops its outcome.
SignalReportsViewModel::~SignalReportsViewModel() = default;

QString SignalReportsViewModel::fileSummary() const {
    if (!file_) return {};
    return QString::fromStdString(fileName_ + ": " + reportFileSummary(*file_));
}

QString SignalReportsViewModel::bestModelLine() const {
    const auto best = bestFittingModel(scores_);
    if (!best) return scores_.empty() ? QString() : QStringLiteral("Best fitting: none yet, no observed level to compare");
    const ModelScore score = *scoreOf(scores_, *best);
    const double percent = 100.0 * static_cast<double>(score.bandAgreements) / static_cast<double>(score.bandCount);
    return QStringLiteral("Best fitting: %1, bands agree for %2/%3 (%4 %)")
        .arg(QString::fromUtf8(std::string(displayName(*best)).c_str()))
        .arg(score.bandAgreements)
        .arg(score.bandCount)
        .arg(QString::number(percent, 'f', 0));
}

std::optional<ModelScore> SignalReportsViewModel::stationModelScore() const {
    return scoreOf(scores_, station_.predictionModel());
}

void SignalReportsViewModel::load(const std::filesystem::path& file) {
    const auto parameters = station_.station().siteParameters();
    if (!parameters) {
        setErrorMessage(QStringLiteral("Enter the station's location before importing signal reports."));
        return;
    }
    Inputs inputs{station_.setup(), *parameters};
    inputs.parameters.maxAnalysisRangeKm = 0.0;
    start(inputs, file);
}

void SignalReportsViewModel::clear() {
    job_.stop();
    inputs_.reset();
    setIsScoring(false);
    setErrorMessage({});
    const bool had = file_.has_value();
    file_.reset();
    fileName_.clear();
    setScores({}, {});
    if (had) emit reportsChanged();
}

void SignalReportsViewModel::applyCalibration() {
    const auto score = stationModelScore();
    if (!score || score->levelCount == 0) return;
    station_.applyCalibration(station_.calibrationDb() + score->calibrationDb,
                              static_cast<qint64>(score->levelCount));
}

void SignalReportsViewModel::inputsMayHaveChanged() {
    const auto parameters = station_.station().siteParameters();
    if (!parameters || station_.station().contactRefusal()) {
        job_.stop();
        inputs_.reset();
        setScores({}, {});
        setIsScoring(false);
        return;
    }
    Inputs inputs{station_.setup(), *parameters};
    inputs.parameters.maxAnalysisRangeKm = 0.0;
    if (inputs_ && *inputs_ == inputs) return;
    start(inputs, std::nullopt);
}

void SignalReportsViewModel::start(const Inputs& inputs, std::optional<std::filesystem::path> file) {
    job_.stop();
    inputs_ = inputs;
    setErrorMessage({});
    // A job that reads a file scores that; one that scores again takes a copy of the reports in hand.
    std::optional<ReportFile> held = file ? std::nullopt : file_;
    std::string name = file ? file->filename().string() : fileName_;
    try {
        job_.start(
            [provider = station_.elevationProvider(), pool = jobs_.fanOutPool(), workers = jobs_.fanOutWorkers(),
             inputs, file, held = std::move(held),
             name = std::move(name)](std::stop_token stop, const JobSlot<Outcome>::Report&) {
                Outcome outcome;
                outcome.fileName = name;
                if (file) outcome.readFile = readReportFile(*file);
                const ReportFile& reports = file ? *outcome.readFile : *held;
                TerrainRecorder terrain(provider);
                // Each report fills its own slot: no two threads touch the same one.
                outcome.scored.resize(reports.reports.size());
                runFanOut(*pool, workers, static_cast<int>(reports.reports.size()), stop,
                          [&](int item, const std::stop_token& itemStop) {
                              const auto index = static_cast<std::size_t>(item);
                              outcome.scored[index] = predictReport(inputs.setup, inputs.parameters,
                                                                    reports.reports[index], terrain, itemStop);
                          });
                outcome.scores = scoreModels(outcome.scored);
                return outcome;
            },
            [this](Outcome outcome) { succeeded(std::move(outcome)); },
            [this](std::exception_ptr error) { failed(error); });
    } catch (const std::exception& error) {
        inputs_.reset();
        setErrorMessage(QString::fromStdString(std::string("Couldn't score the signal reports: ") + error.what()));
        setIsScoring(false);
        return;
    }
    setIsScoring(true);
}

void SignalReportsViewModel::succeeded(Outcome outcome) {
    if (outcome.readFile) {
        file_ = std::move(outcome.readFile);
        fileName_ = outcome.fileName;
        emit reportsChanged();
    }
    setScores(std::move(outcome.scored), std::move(outcome.scores));
    setIsScoring(false);
}

void SignalReportsViewModel::failed(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CoverageCancelled&) {
        inputs_.reset();
    } catch (const ReportFileError& refusal) {
        // The reports in hand stay, scored for the current inputs.
        inputs_.reset();
        if (file_) inputsMayHaveChanged();
        setErrorMessage(QString::fromStdString(std::string("Couldn't read the signal reports: ") + refusal.what()));
        return;
    } catch (const std::exception& failure) {
        inputs_.reset();
        setErrorMessage(QString::fromStdString(std::string("Couldn't score the signal reports: ") + failure.what()));
    } catch (...) {
        inputs_.reset();
        setErrorMessage(QStringLiteral("Couldn't score the signal reports: unknown error"));
    }
    setIsScoring(false);
}

void SignalReportsViewModel::setScores(std::vector<ScoredReport> scored, std::vector<ModelScore> scores) {
    if (scored.empty() && scored_.empty() && scores.empty() && scores_.empty()) return;
    scored_ = std::move(scored);
    scores_ = std::move(scores);
    emit scoresChanged();
}

void SignalReportsViewModel::setIsScoring(bool scoring) {
    if (isScoring_ == scoring) return;
    isScoring_ = scoring;
    emit isScoringChanged();
}

void SignalReportsViewModel::setErrorMessage(const QString& message) {
    if (errorMessage_ == message) return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

}  // namespace kestrova
