#include "ui/contact/ContactMapLink.h"

#include "session/qt/CBViewModel.h"
#include "session/qt/ContactCheckViewModel.h"
#include "ui/contact/ContactPathMapModel.h"

namespace kestrova {

void linkContactPath(ContactPathMapModel& map, ContactCheckViewModel& check, CBViewModel& station) {
    const auto follow = [&map, &check, &station] {
        map.setActive(check.isActive());
        map.setStation(station.siteLocation());
        map.setTarget(check.target());
    };
    follow();
    for (auto signal : {&ContactCheckViewModel::isActiveChanged, &ContactCheckViewModel::targetChanged})
        QObject::connect(&check, signal, &map, follow);
    QObject::connect(&station, &CBViewModel::siteLocationChanged, &map, follow);
    QObject::connect(&map, &ContactPathMapModel::targetClicked, &check, &ContactCheckViewModel::mapClicked);
}

}  // namespace kestrova
