#pragma once

namespace kestrova {

class CBViewModel;
class SignalReportsMapModel;
class SignalReportsViewModel;

// Keeps the map's signal report points on the reports' scores, the station's
// model and its units. The connections last as long as all three objects.
void linkSignalReports(SignalReportsMapModel& map, SignalReportsViewModel& reports, CBViewModel& station);

}  // namespace kestrova
