#pragma once

#include <QSplitter>

#include <functional>

namespace kestrova {

class CBParametersPanel;
class CBViewModel;
class ContactCheckViewModel;
class ContactProfileView;
class CoverageMapView;
class FileChooser;
class RelaySearchViewModel;
class SignalReportsViewModel;
class UrlOpener;
struct MapPluginSettings;

// The content of one window: the parameters form at the left (340 to 440 px
// wide, opening at 380) and the coverage map at the right, which follows the
// session's result and site, over the contact check's path profile (shown while
// the check is active).
// Threads: an object of the interface thread.
class ContentView : public QSplitter {
    Q_OBJECT

public:
    static constexpr int formMinimumWidth = 340;
    static constexpr int formOpeningWidth = 380;
    static constexpr int formMaximumWidth = 440;

    // The sessions, the URL opener and the file chooser must outlive the view.
    // `importReports` asks for a file of signal reports.
    ContentView(CBViewModel& session, ContactCheckViewModel& contactCheck, SignalReportsViewModel& reports,
                std::function<void()> importReports, const MapPluginSettings& mapPlugin, UrlOpener& urlOpener,
                FileChooser& fileChooser, QWidget* parent = nullptr);

    // The contact check's relay search in the form and its layer on the map;
    // `relay` must outlive the view.
    void linkRelaySearch(RelaySearchViewModel& relay);

    CBParametersPanel* panel() const { return panel_; }
    CoverageMapView* map() const { return map_; }
    ContactProfileView* contactProfile() const { return contactProfile_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool opened_ = false;
    CBParametersPanel* panel_;
    CoverageMapView* map_;
    ContactProfileView* contactProfile_;
};

}  // namespace kestrova
