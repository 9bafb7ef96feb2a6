#include "ui/ContentView.h"

#include "session/qt/CBViewModel.h"
#include "ui/CBParametersPanel.h"
#include "ui/CoverageMapView.h"

namespace kestrova {

ContentView::ContentView(CBViewModel& session, const MapPluginSettings& mapPlugin, UrlOpener& urlOpener,
                         FileChooser& fileChooser, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), panel_(new CBParametersPanel(session, urlOpener, fileChooser)),
      map_(new CoverageMapView(mapPlugin, session.coverageResult(), session.siteLocation(),
                               QStringLiteral("CB station"))) {
    panel_->setMinimumWidth(formMinimumWidth);
    panel_->setMaximumWidth(formMaximumWidth);
    addWidget(panel_);
    addWidget(map_);
    setCollapsible(0, false);
    setCollapsible(1, false);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    connect(&session, &CBViewModel::coverageResultChanged, map_,
            [this, &session] { map_->setCoverageResult(session.coverageResult()); });
    connect(&session, &CBViewModel::siteLocationChanged, map_,
            [this, &session] { map_->setSiteLocation(session.siteLocation()); });
    map_->setTerrainNotice(session.terrainNotice());
    connect(&session, &CBViewModel::terrainNoticeChanged, map_,
            [this, &session] { map_->setTerrainNotice(session.terrainNotice()); });
}

void ContentView::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    if (opened_) return;
    opened_ = true;
    setSizes({formOpeningWidth, std::max(1, width() - formOpeningWidth - handleWidth())});
}

}  // namespace kestrova
