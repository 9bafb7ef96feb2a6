#pragma once

#include "cb/CBSetup.h"
#include "engine/SiteParameters.h"
#include "reports/ModelScore.h"
#include "reports/ReportFile.h"
#include "reports/ScoredReport.h"
#include "session/qt/JobSlot.h"

#include <QObject>
#include <QString>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

class CBViewModel;

// The signal reports of one window: a file of the operator's reports, read and
// scored against every model for the station of `station` off the interface
// thread through `jobs`, over the station session's own elevation provider. The
// reports stay loaded until cleared and are scored again whenever the station's
// setup, site, receiver or calibration changes; a scoring whose inputs are no
// longer current is stopped and dropped, so `scored` and `scores` always belong
// to the current inputs or are empty. applyCalibration() hands the offset of the
// station's own model to the station.
//
// Threads: an object of the interface thread; every read, write and operation
// happens there. A job works on its own copies; destroying the object stops it.
class SignalReportsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasReports READ hasReports NOTIFY reportsChanged)
    Q_PROPERTY(bool isScoring READ isScoring NOTIFY isScoringChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString fileSummary READ fileSummary NOTIFY reportsChanged)
    Q_PROPERTY(QString bestModelLine READ bestModelLine NOTIFY scoresChanged)

public:
    // `station` and `jobs` must outlive this object.
    SignalReportsViewModel(CBViewModel& station, BackgroundJobs& jobs, QObject* parent = nullptr);
    ~SignalReportsViewModel() override;

    bool hasReports() const { return file_.has_value(); }
    bool isScoring() const { return isScoring_; }
    QString errorMessage() const { return errorMessage_; }
    // "reports.csv: 12 reports read; ..." (reportFileSummary); empty without reports.
    QString fileSummary() const;
    // "Best fitting: Longley–Rice, bands agree for 7/9 (78 %)"; empty without scores.
    QString bestModelLine() const;
    const std::vector<ScoredReport>& scored() const { return scored_; }
    const std::vector<ModelScore>& scores() const { return scores_; }
    // The score of the station's own model; none without scores.
    std::optional<ModelScore> stationModelScore() const;

    // Reads the file off the interface thread and scores it; until it is read
    // the reports in hand stay. A file that can't be read leaves them and says why.
    void load(const std::filesystem::path& file);
    // Forgets the reports.
    Q_INVOKABLE void clear();
    // Adds the station model's calibration offset to the station's calibration
    // (the levels scored already carry the station's), from the reports it scored.
    Q_INVOKABLE void applyCalibration();

signals:
    void reportsChanged();
    void scoresChanged();
    void isScoringChanged();
    void errorMessageChanged();

private:
    // What one scoring works on; its outcome counts only while these are current.
    struct Inputs {
        CBSetup setup;
        SiteParameters parameters;  // without the analysis radius
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Outcome {
        std::optional<ReportFile> readFile;  // the file the job read, when it read one
        std::string fileName;
        std::vector<ScoredReport> scored;
        std::vector<ModelScore> scores;
    };

    void inputsMayHaveChanged();
    void start(const Inputs& inputs, std::optional<std::filesystem::path> file);
    void succeeded(Outcome outcome);
    void failed(std::exception_ptr error);
    void setScores(std::vector<ScoredReport> scored, std::vector<ModelScore> scores);
    void setIsScoring(bool scoring);
    void setErrorMessage(const QString& message);

    CBViewModel& station_;
    BackgroundJobs& jobs_;
    std::optional<ReportFile> file_;
    std::string fileName_;
    std::vector<ScoredReport> scored_;
    std::vector<ModelScore> scores_;
    bool isScoring_ = false;
    QString errorMessage_;
    std::optional<Inputs> inputs_;   // of the scoring in hand or of the scores shown
    JobSlot<Outcome> job_;           // last: stopped first, while the fields above still exist
};

}  // namespace kestrova
