#include "ui/map/SignalReportsMapLink.h"

#include "session/qt/CBViewModel.h"
#include "session/qt/SignalReportsViewModel.h"
#include "ui/map/SignalReportsMapModel.h"

namespace kestrova {

void linkSignalReports(SignalReportsMapModel& map, SignalReportsViewModel& reports, CBViewModel& station) {
    const auto update = [&map, &reports, &station] {
        map.setMarks(signalReportMarks(reports.scored(), station.predictionModel(), station.unitSystem()));
    };
    update();
    QObject::connect(&reports, &SignalReportsViewModel::scoresChanged, &map, update);
    QObject::connect(&station, &CBViewModel::predictionModelChanged, &map, update);
    QObject::connect(&station, &CBViewModel::unitSystemChanged, &map, update);
}

}  // namespace kestrova
