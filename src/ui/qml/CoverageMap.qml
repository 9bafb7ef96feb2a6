// The coverage map. Everything shown comes from the C++ object `coverageMap`:
// this file only binds to it.
import QtQuick 2.15
import QtLocation 5.15
import QtPositioning 5.15

Map {
    id: map
    objectName: "coverageMap"
    color: coverageMap.backgroundColor
    copyrightsVisible: true

    plugin: Plugin {
        name: coverageMap.pluginName
        PluginParameter { name: "osm.mapping.custom.host"; value: coverageMap.customTileUrl }
        PluginParameter { name: "osm.mapping.providersrepository.disabled"; value: true }
        PluginParameter { name: "osm.useragent"; value: coverageMap.userAgent }
        PluginParameter { name: "osm.mapping.cache.directory"; value: coverageMap.tileCacheDirectory }
        PluginParameter { name: "osm.mapping.copyright"; value: coverageMap.attribution }
    }

    Component.onCompleted: map.visibleRegion = coverageMap.cameraRegion

    Connections {
        target: coverageMap
        function onCameraMoveRequested() { map.visibleRegion = coverageMap.cameraRegion }
    }

    // The shaded relief, first so that every other item lies over it; it keeps
    // its ground as the map pans and zooms.
    MapQuickItem {
        objectName: "reliefLayer"
        visible: reliefLayer.shown
        coordinate: reliefLayer.topLeft
        zoomLevel: reliefLayer.zoomLevel
        anchorPoint: Qt.point(0, 0)
        sourceItem: Image {
            objectName: "reliefImage"
            source: reliefLayer.source
            width: reliefLayer.itemWidth
            height: reliefLayer.itemHeight
            cache: false
            asynchronous: true
            smooth: true
        }
    }

    // The heat map, over the relief and under everything else.
    MapQuickItem {
        objectName: "heatMapLayer"
        visible: heatMapLayer.shown
        coordinate: heatMapLayer.topLeft
        zoomLevel: heatMapLayer.zoomLevel
        anchorPoint: Qt.point(0, 0)
        sourceItem: Image {
            objectName: "heatMapImage"
            source: heatMapLayer.source
            width: heatMapLayer.itemWidth
            height: heatMapLayer.itemHeight
            cache: false
            asynchronous: true
            smooth: true
        }
    }

    // The network's best-server map, over the heat map.
    MapQuickItem {
        objectName: "networkLayer"
        visible: networkLayer.shown
        coordinate: networkLayer.topLeft
        zoomLevel: networkLayer.zoomLevel
        anchorPoint: Qt.point(0, 0)
        sourceItem: Image {
            objectName: "networkImage"
            source: networkLayer.source
            width: networkLayer.itemWidth
            height: networkLayer.itemHeight
            cache: false
            asynchronous: true
            smooth: true
        }
    }

    // Where a relay would join the contact's two stations, over the heat map.
    MapQuickItem {
        objectName: "relayLayer"
        visible: relayLayer.shown
        coordinate: relayLayer.topLeft
        zoomLevel: relayLayer.zoomLevel
        anchorPoint: Qt.point(0, 0)
        sourceItem: Image {
            objectName: "relayImage"
            source: relayLayer.source
            width: relayLayer.itemWidth
            height: relayLayer.itemHeight
            cache: false
            asynchronous: true
            smooth: true
        }
    }

    // The best relay spot: a white disc ringed in purple.
    MapQuickItem {
        objectName: "relaySpot"
        visible: relayLayer.shown && relayLayer.hasSpot
        coordinate: relayLayer.spot
        anchorPoint: Qt.point(9, 9)
        z: 3
        sourceItem: Rectangle {
            width: 18
            height: 18
            radius: 9
            color: "#ffffff"
            border.color: "#6a1b9a"
            border.width: 4
        }
    }

    MapItemView {
        objectName: "sectorView"
        model: coverageMap.sectors
        delegate: MapPolygon {
            visible: coverageMap.wedgesShown
            path: model.path
            color: model.fillColor
            border.width: 2
            border.color: model.outlineColor
        }
    }

    // The contact check: a click picks the other station while the check takes
    // clicks; the path and the target marker show while it is active.
    MouseArea {
        objectName: "contactClicks"
        anchors.fill: parent
        enabled: contactPath.acceptsClicks
        onClicked: function(mouse) { contactPath.click(map.toCoordinate(Qt.point(mouse.x, mouse.y), false)) }
    }

    // The cursor, for the heat map's reading under it; it takes no buttons, so
    // clicks and drags reach the contact check and the map.
    MouseArea {
        objectName: "heatMapHover"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onPositionChanged: function(mouse) {
            heatMapLayer.hover(map.toCoordinate(Qt.point(mouse.x, mouse.y), false), Qt.point(mouse.x, mouse.y))
            networkLayer.hover(map.toCoordinate(Qt.point(mouse.x, mouse.y), false), Qt.point(mouse.x, mouse.y))
            signalReports.hover(map.toCoordinate(Qt.point(mouse.x, mouse.y), false),
                                map.toCoordinate(Qt.point(mouse.x + signalReports.markSize / 2, mouse.y), false),
                                mouse.x, map.width)
        }
        onExited: {
            heatMapLayer.leave()
            networkLayer.leave()
            signalReports.leave()
        }
    }

    // A beam's heading: a dark line on a white casing, so that it reads over
    // every band colour, named at its end.
    MapPolyline {
        objectName: "headingCasing"
        visible: coverageMap.headingVisible
        path: coverageMap.headingLine
        line.width: coverageMap.headingCasingWidth
        line.color: coverageMap.headingCasingColor
    }

    MapPolyline {
        objectName: "headingLine"
        visible: coverageMap.headingVisible
        path: coverageMap.headingLine
        line.width: coverageMap.headingWidth
        line.color: coverageMap.headingColor
    }

    MapQuickItem {
        objectName: "headingEnd"
        visible: coverageMap.headingVisible
        coordinate: coverageMap.headingEnd
        anchorPoint: coverageMap.headingTitleAnchor
        sourceItem: Text {
            objectName: "headingTitle"
            text: coverageMap.headingTitle
            color: coverageMap.headingColor
            font.bold: true
            style: Text.Outline
            styleColor: coverageMap.headingCasingColor
        }
    }

    MapPolyline {
        objectName: "contactPathLine"
        visible: contactPath.pathVisible
        path: contactPath.path
        line.width: contactPath.pathWidth
        line.color: contactPath.pathColor
    }

    MapQuickItem {
        objectName: "contactTarget"
        visible: contactPath.targetVisible
        coordinate: contactPath.targetCoordinate
        anchorPoint: contactPath.targetAnchor
        sourceItem: Row {
            spacing: 4
            Rectangle {
                width: contactPath.targetSize
                height: contactPath.targetSize
                radius: contactPath.targetRadius
                color: contactPath.pathColor
                border.color: "white"
                border.width: 3
            }
            Text {
                objectName: "contactTargetTitle"
                text: contactPath.targetTitle
                font.bold: true
                style: Text.Outline
                styleColor: "white"
            }
        }
    }

    // The signal reports: filled with what was observed, ringed with what the
    // station's model predicted; the one under the cursor shows its line.
    MapItemView {
        objectName: "signalReportView"
        model: signalReports
        delegate: MapQuickItem {
            coordinate: model.coordinate
            anchorPoint: Qt.point(signalReports.markSize / 2, signalReports.markSize / 2)
            sourceItem: Item {
                width: signalReports.markSize
                height: signalReports.markSize
                opacity: model.used ? 1.0 : 0.55
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width + 2
                    height: parent.height + 2
                    radius: width / 2
                    color: "white"
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: model.fillColor
                    border.color: model.ringColor
                    border.width: signalReports.ringWidth
                }
            }
        }
    }

    MapQuickItem {
        objectName: "signalReportHover"
        visible: signalReports.hoverVisible
        coordinate: signalReports.hoverCoordinate
        // Beside the mark, clear of its ring, on the side the model chose.
        anchorPoint: Qt.point(signalReports.hoverOnLeft ? hoverText.width + signalReports.markSize / 2 + 6
                                                        : -(signalReports.markSize / 2 + 6),
                              hoverText.height / 2)
        sourceItem: Text {
            id: hoverText
            objectName: "signalReportLine"
            text: signalReports.hoverLine
            font.bold: true
            style: Text.Outline
            styleColor: "white"
        }
    }

    MapQuickItem {
        objectName: "stationMarker"
        visible: coverageMap.markerVisible
        coordinate: coverageMap.markerCoordinate
        anchorPoint: coverageMap.markerAnchor
        sourceItem: Row {
            spacing: 4
            Image {
                source: "qrc:/kestrova/icons/map-pin.svg"
                sourceSize.width: 28
                sourceSize.height: 36
            }
            Text {
                objectName: "stationTitle"
                text: coverageMap.markerTitle
                font.bold: true
                style: Text.Outline
                styleColor: "white"
            }
        }
    }

    // The network's reading, above the cursor so that it clears the heat map's below it.
    Text {
        objectName: "networkReading"
        visible: networkLayer.reading.length > 0
        // Kept whole inside the view near its edges.
        x: Math.max(4, Math.min(networkLayer.hoverPoint.x + 14, map.width - width - 4))
        y: Math.max(4, networkLayer.hoverPoint.y - 14 - height)
        text: networkLayer.reading
        font.bold: true
        style: Text.Outline
        styleColor: "white"
    }

    // The network's legend: a swatch and a name per mapped station, then the
    // stations left out.
    Rectangle {
        objectName: "networkLegend"
        visible: networkLayer.hasNetwork || networkLayer.isCalculating || networkLayer.errorMessage.length > 0
        x: 12
        y: 12
        width: legendColumn.width + 16
        height: legendColumn.height + 12
        radius: 6
        color: palette.window
        border.color: palette.mid
        SystemPalette { id: palette }
        Column {
            id: legendColumn
            x: 8
            y: 6
            spacing: 3
            Text {
                text: "Best server"
                font.bold: true
                color: palette.windowText
            }
            Repeater {
                model: networkLayer.legend
                delegate: Row {
                    spacing: 6
                    Rectangle {
                        width: 14
                        height: 14
                        radius: 2
                        color: modelData.color
                        border.color: Qt.darker(modelData.color, 1.4)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: modelData.name
                        color: palette.windowText
                        width: Math.min(implicitWidth, 260)
                        elide: Text.ElideRight
                    }
                }
            }
            // The network's one progress bar while it is mapped.
            Rectangle {
                objectName: "networkProgress"
                visible: networkLayer.isCalculating
                width: 160
                height: 6
                radius: 3
                color: palette.mid
                Rectangle {
                    width: parent.width * networkLayer.progress
                    height: parent.height
                    radius: 3
                    color: palette.highlight
                }
            }
            Text {
                objectName: "networkError"
                visible: text.length > 0
                text: networkLayer.errorMessage
                color: "#b00020"
                width: Math.min(implicitWidth, 320)
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "networkFailures"
                visible: text.length > 0
                text: networkLayer.failureLine
                color: palette.windowText
                width: Math.min(implicitWidth, 320)
                wrapMode: Text.Wrap
            }
        }
    }
}
