#include "session/qt/CBViewModel.h"

#include <cmath>

namespace kestrova {

namespace {

// A real change: NaN stays NaN, but 0 and -0 differ.
bool same(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}
template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}

// The derived values, as bits.
enum Derived : unsigned {
    siteLocation = 1u << 0,
    antenna = 1u << 1,
    setup = 1u << 2,
    customLengthDisplay = 1u << 3,
    mountHeightDisplay = 1u << 4,
    receiverHeightDisplay = 1u << 5,
    maxRangeDisplay = 1u << 6,
    comparison = 1u << 7,
    directional = 1u << 8,
};
// The custom antenna takes the category and custom fields; the setup and the
// comparison take the antenna and the rest of the radio settings.
constexpr unsigned antennaAndAfter = antenna | setup | comparison;
constexpr unsigned setupAndAfter = setup | comparison;

struct StationField {
    bool (*differs)(const CBStation&, const CBStation&);
    void (CBViewModel::*notify)();
    unsigned dependents;
};

#define KESTROVA_FIELD(name, dependents)                                                        \
    StationField {                                                                              \
        [](const CBStation& a, const CBStation& b) { return !same(a.name, b.name); },           \
            &CBViewModel::name##Changed, dependents                                              \
    }

const StationField stationFields[] = {
    KESTROVA_FIELD(latitudeText, siteLocation),
    KESTROVA_FIELD(longitudeText, siteLocation),
    KESTROVA_FIELD(pasteCoordinateText, 0u),
    KESTROVA_FIELD(unitSystem, customLengthDisplay | mountHeightDisplay | receiverHeightDisplay | maxRangeDisplay),
    KESTROVA_FIELD(category, antennaAndAfter),
    KESTROVA_FIELD(selectedAntennaID, antennaAndAfter | directional),
    KESTROVA_FIELD(gainBasis, setupAndAfter),
    KESTROVA_FIELD(customLengthMeters, antennaAndAfter | customLengthDisplay),
    KESTROVA_FIELD(customGainDbi, antennaAndAfter),
    KESTROVA_FIELD(mountHeightMeters, setupAndAfter | mountHeightDisplay),
    KESTROVA_FIELD(powerMode, 0u),
    KESTROVA_FIELD(powerWatts, setupAndAfter),
    KESTROVA_FIELD(bandPlan, setupAndAfter),
    KESTROVA_FIELD(channelNumber, setupAndAfter),
    KESTROVA_FIELD(channelSet, setupAndAfter),
    KESTROVA_FIELD(maxRangeKm, maxRangeDisplay),
    KESTROVA_FIELD(receiverHeightMeters, comparison | receiverHeightDisplay),
    KESTROVA_FIELD(receiverGainDbi, comparison),
    // Every predicted level moves: the site parameters carry it, not the setup.
    KESTROVA_FIELD(calibrationDb, 0u),
    KESTROVA_FIELD(calibrationReportCount, 0u),
    KESTROVA_FIELD(receiverPolarization, setupAndAfter),
    // The other station's power counts for its talking back only, not for the comparison.
    KESTROVA_FIELD(receiverPowerMode, 0u),
    KESTROVA_FIELD(receiverPowerWatts, setup),
    KESTROVA_FIELD(dipoleAxisBearingDegrees, setupAndAfter),
    // The setup carries them; the comparison's flat-ground figures do not use them.
    KESTROVA_FIELD(predictionModel, setup),
    KESTROVA_FIELD(ground, setup),
    KESTROVA_FIELD(climate, setup),
    // The file and the pattern read from it are one field to the form.
    StationField{[](const CBStation& a, const CBStation& b) {
                     return a.patternFile != b.patternFile || a.customPattern != b.customPattern;
                 },
                 &CBViewModel::patternFileChanged, setupAndAfter | directional},
    KESTROVA_FIELD(beamHeadingDegrees, setupAndAfter),
    KESTROVA_FIELD(callsign, 0u),
    KESTROVA_FIELD(contactNotes, 0u),
};

#undef KESTROVA_FIELD

struct DerivedSignal {
    Derived value;
    void (CBViewModel::*notify)();
};

const DerivedSignal derivedSignals[] = {
    {siteLocation, &CBViewModel::siteLocationChanged},
    {antenna, &CBViewModel::antennaChanged},
    {setup, &CBViewModel::setupChanged},
    {directional, &CBViewModel::isDirectionalChanged},
    {customLengthDisplay, &CBViewModel::customLengthDisplayChanged},
    {mountHeightDisplay, &CBViewModel::mountHeightDisplayChanged},
    {receiverHeightDisplay, &CBViewModel::receiverHeightDisplayChanged},
    {maxRangeDisplay, &CBViewModel::maxRangeDisplayChanged},
    {comparison, &CBViewModel::antennaComparisonChanged},
};

}  // namespace

void CBViewModel::announceChanges(const CBStation& before) {
    unsigned stale = 0;
    for (const StationField& field : stationFields) {
        if (!field.differs(before, station_)) continue;
        stale |= field.dependents;
        (this->*field.notify)();
    }
    for (const DerivedSignal& derived : derivedSignals) {
        if (stale & derived.value) (this->*derived.notify)();
    }
    dropRunIfStale();
    dropHeatMapIfStale();
}

}  // namespace kestrova
