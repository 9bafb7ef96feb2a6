#pragma once

namespace kestrova {

class CBViewModel;
class ContactCheckViewModel;
class ContactPathMapModel;

// Keeps the map's contact path on the check (active, target) and the station's
// site, and hands the clicks the map takes to the check. The connections last
// as long as all three objects.
void linkContactPath(ContactPathMapModel& map, ContactCheckViewModel& check, CBViewModel& station);

}  // namespace kestrova
