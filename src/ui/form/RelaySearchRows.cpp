#include "ui/form/RelaySearchRows.h"

#include "session/qt/RelaySearchViewModel.h"
#include "ui/form/FormStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace kestrova {

QWidget* relaySearchRows(RelaySearchViewModel& relay, QWidget* parent) {
    auto* rows = new QWidget(parent);
    rows->setObjectName(QStringLiteral("relaySearch"));
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(6);

    auto* buttons = new QWidget(rows);
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* find = new QPushButton(QStringLiteral("Find a relay spot"), buttons);
    find->setObjectName(QStringLiteral("findRelaySpot"));
    find->setToolTip(QStringLiteral("Where a relay would hear and be heard by both stations at marginal or better"));
    auto* progress = new QProgressBar(buttons);
    progress->setObjectName(QStringLiteral("relayProgress"));
    progress->setRange(0, 100);
    progress->setTextVisible(false);
    progress->setMaximumHeight(8);
    auto* stop = new QPushButton(QStringLiteral("Stop"), buttons);
    stop->setObjectName(QStringLiteral("stopRelaySearch"));
    line->addWidget(find);
    line->addWidget(progress, 1);
    line->addWidget(stop);
    line->addStretch(0);

    QLabel* spot = FormStyle::textLabel({}, FormStyle::TextStyle::caption, FormStyle::Tone::primary, rows);
    spot->setObjectName(QStringLiteral("relaySpotLine"));
    spot->setWordWrap(true);
    spot->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QLabel* error = FormStyle::textLabel({}, FormStyle::TextStyle::caption, FormStyle::Tone::red, rows);
    error->setObjectName(QStringLiteral("relayError"));
    error->setWordWrap(true);
    layout->addWidget(buttons);
    layout->addWidget(spot);
    layout->addWidget(error);

    QObject::connect(find, &QPushButton::clicked, &relay, &RelaySearchViewModel::findSpot);
    QObject::connect(stop, &QPushButton::clicked, &relay, &RelaySearchViewModel::stop);
    const auto update = [=, &relay] {
        const bool searching = relay.isSearching();
        // One search per report: its answer stays until the target or the station changes.
        find->setVisible(relay.canSearch() && !searching && !relay.map());
        progress->setVisible(searching);
        stop->setVisible(searching);
        progress->setValue(static_cast<int>(std::lround(relay.progress() * 100.0)));
        spot->setText(relay.spotLine());
        spot->setVisible(!relay.spotLine().isEmpty());
        error->setText(relay.errorMessage());
        error->setVisible(!relay.errorMessage().isEmpty());
        rows->setVisible(relay.canSearch() || searching || !relay.spotLine().isEmpty()
                         || !relay.errorMessage().isEmpty());
    };
    update();
    for (auto signal : {&RelaySearchViewModel::canSearchChanged, &RelaySearchViewModel::isSearchingChanged,
                        &RelaySearchViewModel::progressChanged, &RelaySearchViewModel::resultChanged,
                        &RelaySearchViewModel::errorMessageChanged}) {
        QObject::connect(&relay, signal, rows, update);
    }
    return rows;
}

}  // namespace kestrova
