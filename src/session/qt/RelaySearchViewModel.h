#pragma once

#include "heatmap/RelayCalculator.h"
#include "session/qt/JobSlot.h"

#include <QObject>
#include <QString>

#include <exception>
#include <optional>

namespace kestrova {

class CBViewModel;
class ContactCheckViewModel;

// "Find a relay spot" beside a window's contact check: offered while the
// check's report puts the direct path below marginal; a search joins the
// station (A) with the check's target (B, Relay::otherStation) through a relay
// of `relaySetup` (a base station by default) within the station's analysis
// radius of both (computeRelay), off the interface thread through `jobs` with a
// stop and progress as the coverage runs have, over the station session's own
// terrain. A new report drops the relay map and stops a search in hand.
//
// Threads: an object of the interface thread; every read, write and operation
// happens there. A search works on its own copies; destroying the object stops it.
class RelaySearchViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canSearch READ canSearch NOTIFY canSearchChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // The best spot and each direction's reading, or the sentence that none joins the two; empty before a search.
    Q_PROPERTY(QString spotLine READ spotLine NOTIFY resultChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    // `station`, `check` and `jobs` must outlive this object.
    RelaySearchViewModel(CBViewModel& station, ContactCheckViewModel& check, BackgroundJobs& jobs,
                         QObject* parent = nullptr);
    ~RelaySearchViewModel() override;

    bool canSearch() const;
    bool isSearching() const { return isSearching_; }
    double progress() const { return progress_; }
    QString spotLine() const { return spotLine_; }
    QString errorMessage() const { return errorMessage_; }
    // The last search's map, for the map's relay layer; none before one or after a new report.
    const std::optional<RelayMap>& map() const { return map_; }

    // The relay's own setup; a base station's until set.
    void setRelaySetup(const CBSetup& setup) { relaySetup_ = setup; }

    // Starts a search while canSearch; else nothing.
    Q_INVOKABLE void findSpot();
    // Stops the search in hand; the last map stays as it was.
    Q_INVOKABLE void stop();

signals:
    void canSearchChanged();
    void isSearchingChanged();
    void progressChanged();
    void resultChanged();
    void errorMessageChanged();

private:
    void reportChanged();
    void searchSucceeded(RelayResult result);
    void searchFailed(std::exception_ptr error);
    void setIsSearching(bool searching);
    void setProgress(double fraction);
    void setErrorMessage(const QString& message);
    void setResult(std::optional<RelayMap> map);

    CBViewModel& station_;
    ContactCheckViewModel& check_;
    CBSetup relaySetup_;
    bool isSearching_ = false;
    double progress_ = 0.0;
    QString spotLine_;
    QString errorMessage_;
    std::optional<RelayMap> map_;
    JobSlot<RelayResult> search_;  // last: stopped first, while the fields above still exist
};

}  // namespace kestrova
