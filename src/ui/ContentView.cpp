#include "ui/ContentView.h"

#include "session/qt/CBViewModel.h"
#include "session/qt/RelaySearchViewModel.h"
#include "ui/CBParametersPanel.h"
#include "ui/contact/ContactMapLink.h"
#include "ui/contact/ContactProfileView.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/RelayLayerModel.h"
#include "ui/map/SignalReportsMapLink.h"

namespace kestrova {

ContentView::ContentView(CBViewModel& session, ContactCheckViewModel& contactCheck, SignalReportsViewModel& reports,
                         std::function<void()> importReports, const MapPluginSettings& mapPlugin,
                         UrlOpener& urlOpener, FileChooser& fileChooser, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent),
      panel_(new CBParametersPanel(session, contactCheck, reports, std::move(importReports), urlOpener,
                                   fileChooser)),
      map_(new CoverageMapView(mapPlugin, session.coverageResult(), session.siteLocation(),
                               QStringLiteral("CB station"))),
      contactProfile_(new ContactProfileView(contactCheck, session)) {
    panel_->setMinimumWidth(formMinimumWidth);
    panel_->setMaximumWidth(formMaximumWidth);
    addWidget(panel_);
    // The map over the path profile; the profile keeps its height as the window grows.
    auto* mapColumn = new QSplitter(Qt::Vertical);
    mapColumn->setObjectName(QStringLiteral("mapColumn"));
    mapColumn->addWidget(map_);
    mapColumn->addWidget(contactProfile_);
    mapColumn->setCollapsible(0, false);
    mapColumn->setStretchFactor(0, 1);
    mapColumn->setStretchFactor(1, 0);
    addWidget(mapColumn);
    linkContactPath(*map_->contactPath(), contactCheck, session);
    linkSignalReports(*map_->signalReports(), reports, session);
    setCollapsible(0, false);
    setCollapsible(1, false);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    connect(&session, &CBViewModel::coverageResultChanged, map_,
            [this, &session] { map_->setCoverageResult(session.coverageResult()); });
    connect(&session, &CBViewModel::siteLocationChanged, map_,
            [this, &session] { map_->setSiteLocation(session.siteLocation()); });
    // A beam's heading reaches the map as a line out to the analysis radius.
    const auto showHeading = [this, &session] {
        map_->setBeamHeading(session.isDirectional() ? std::optional(session.beamHeadingDegrees()) : std::nullopt,
                             session.maxRangeKm());
    };
    showHeading();
    for (const auto signal : {&CBViewModel::isDirectionalChanged, &CBViewModel::beamHeadingDegreesChanged,
                              &CBViewModel::maxRangeKmChanged})
        connect(&session, signal, map_, showHeading);
    map_->setTerrainNotice(session.terrainNotice());
    connect(&session, &CBViewModel::terrainNoticeChanged, map_,
            [this, &session] { map_->setTerrainNotice(session.terrainNotice()); });
    // The switch says whether the session makes heat maps; the session's follow
    // it onto the map.
    map_->setLayers(session.heatMapWanted() ? MapLayers::both : MapLayers::wedges);
    connect(map_, &CoverageMapView::layersChanged, &session,
            [&session](MapLayers layers) { session.setHeatMapWanted(layers != MapLayers::wedges); });
    // The picker chooses the session's direction; the session's wedges and heat map follow it.
    map_->setDirection(session.direction());
    connect(map_, &CoverageMapView::directionChanged, &session,
            [&session](SignalDirection direction) { session.setDirection(direction); });
    connect(&session, &CBViewModel::directionChanged, map_, [this, &session] { map_->setDirection(session.direction()); });
    map_->setHeatMap(session.heatMap());
    connect(&session, &CBViewModel::heatMapChanged, map_, [this, &session] { map_->setHeatMap(session.heatMap()); });
    map_->setHeatMapNotice(session.heatMapNotice());
    connect(&session, &CBViewModel::heatMapNoticeChanged, map_,
            [this, &session] { map_->setHeatMapNotice(session.heatMapNotice()); });
}

void ContentView::linkRelaySearch(RelaySearchViewModel& relay) {
    panel_->addRelaySearch(relay);
    const auto show = [this, &relay] {
        const auto& map = relay.map();
        map_->relayLayer()->setRelayMap(map ? std::make_shared<const HeatMapRaster>(Relay::raster(*map)) : nullptr,
                                        map && map->best ? std::optional(map->best->location) : std::nullopt);
    };
    show();
    connect(&relay, &RelaySearchViewModel::resultChanged, map_, show);
}

void ContentView::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    if (opened_) return;
    opened_ = true;
    setSizes({formOpeningWidth, std::max(1, width() - formOpeningWidth - handleWidth())});
}

}  // namespace kestrova
