#pragma once

#include "cb/CBAntenna.h"
#include "cb/CBAntennaPattern.h"
#include "cb/CBBandPlan.h"
#include "cb/CBChannel.h"
#include "cb/CBGainBasis.h"
#include "cb/CBPolarization.h"
#include "cb/CBPredictionSettings.h"
#include "cb/CBSetupCategory.h"
#include "engine/CoverageBand.h"
#include "engine/SiteParameters.h"
#include "geodesy/GeoCoordinate.h"

#include <iosfwd>
#include <optional>

namespace kestrova {

// One CB station: installation, antenna, gain basis, mount height, power,
// channel (of its band plan), the assumptions about the receiving end and how its coverage is
// predicted (the CB model unless `prediction` says otherwise). Every field can be
// changed; the power goes through setPowerWatts so that it never exceeds
// CBPower::maxAppWatts. Plain value: safe to copy between threads.
class CBSetup {
public:
    // Without a mount height, the category's default mount height is used. The
    // power is stored clamped to the application limit.
    CBSetup(CBSetupCategory category, CBAntenna antenna, CBGainBasis gainBasis,
            std::optional<double> mountHeightMeters, double powerWatts, CBChannel channel,
            CBPolarization receiverPolarization, double dipoleAxisBearingDegrees);

    CBSetupCategory category;
    CBAntenna antenna;
    CBGainBasis gainBasis;
    double mountHeightMeters;

private:
    double powerWatts_;

public:
    CBChannel channel;
    CBPolarization receiverPolarization;
    // Bearing of a horizontal dipole's wire; used only by that pattern.
    double dipoleAxisBearingDegrees;
    CBPredictionSettings prediction;
    // A directional antenna's pattern file, which then replaces the antenna's own
    // azimuth pattern, and the bearing (degrees true) its front is turned to.
    std::optional<CBAntennaPattern> pattern;
    double beamHeadingDegrees = 0.0;
    // The plan `channel` belongs to; its notices and the summary name it.
    CBBandPlan bandPlan = CBBandPlan::us;
    // The other station's transmit power when it talks back (a mobile's 4 W by
    // default), used unchanged whatever its power type; its antenna gain is the
    // receiving end's.
    double receiverPowerWatts = defaultReceiverPowerWatts;
    static constexpr double defaultReceiverPowerWatts = 4.0;

    // Transmit power in watts, used unchanged whatever the power type; <= 1000.
    double powerWatts() const { return powerWatts_; }
    // Stores min(CBPower::maxAppWatts, watts).
    void setPowerWatts(double watts);

    double gainDbi() const { return antenna.gainDbi(gainBasis); }
    // 0 when the polarizations match, else the cross-polarization loss.
    double polarizationLossDb() const;
    // The antenna pattern towards a bearing (0 for omnidirectional antennas).
    double gainOffsetDb(double towardBearingDegrees) const;
    // The pattern file's vertical plane toward a path rising `elevationDegrees`
    // above the horizon; 0 without one.
    double elevationOffsetDb(double elevationDegrees) const {
        return pattern ? pattern->elevationOffsetDb(elevationDegrees) : 0.0;
    }
    bool hasElevationPattern() const { return pattern && pattern->hasElevation(); }
    // Height of the radiating centre above ground.
    double effectiveHeightMeters() const;
    // Power plus antenna gain; neither the polarization loss nor the pattern is included.
    double eirpDbm() const;

    // The engine's input for this station; the polarization mismatch is charged
    // to the receiving side.
    SiteParameters siteParameters(const GeoCoordinate& location, double maxRangeKm, double receiverHeightMeters,
                                  double receiverGainDbi) const;

    // The other station talking back toward a bearing: `atBearing` (this
    // setup's parameters with the pattern's offset) with the ends' roles
    // swapped and the other station's power (talkBackParameters).
    SiteParameters talkBackParameters(const SiteParameters& atBearing) const;

    // Range over flat open ground at which `band` is still met; no pattern offset.
    double flatGroundRangeKm(const CoverageBand& band, double receiverHeightMeters, double receiverGainDbi) const;

    friend bool operator==(const CBSetup&, const CBSetup&) = default;
};

std::ostream& operator<<(std::ostream& out, const CBSetup& setup);

}  // namespace kestrova
