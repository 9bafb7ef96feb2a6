#include "cb/CBSetup.h"

#include "cb/CBPower.h"
#include "cb/CBRange.h"
#include "engine/TalkBack.h"

#include <ostream>

namespace kestrova {

CBSetup::CBSetup(CBSetupCategory category, CBAntenna antenna, CBGainBasis gainBasis,
                 std::optional<double> mountHeightMeters, double powerWatts, CBChannel channel,
                 CBPolarization receiverPolarization, double dipoleAxisBearingDegrees)
    : category(category),
      antenna(std::move(antenna)),
      gainBasis(gainBasis),
      mountHeightMeters(mountHeightMeters.value_or(defaultMountHeightMeters(category))),
      powerWatts_(CBPower::clampedToAppLimit(powerWatts)),
      channel(channel),
      receiverPolarization(receiverPolarization),
      dipoleAxisBearingDegrees(dipoleAxisBearingDegrees) {}

void CBSetup::setPowerWatts(double watts) {
    powerWatts_ = CBPower::clampedToAppLimit(watts);
}

double CBSetup::polarizationLossDb() const {
    return antenna.polarization == receiverPolarization ? 0.0 : CBPolarizations::crossPolarizationLossDb;
}

double CBSetup::gainOffsetDb(double towardBearingDegrees) const {
    if (pattern) return pattern->azimuthOffsetDb(towardBearingDegrees - beamHeadingDegrees);
    return kestrova::gainOffsetDb(antenna.azimuthPattern, towardBearingDegrees, dipoleAxisBearingDegrees);
}

double CBSetup::effectiveHeightMeters() const {
    return antenna.lengthMeters * antenna.radiationCenterFraction + mountHeightMeters;
}

double CBSetup::eirpDbm() const {
    return CBPower::dbmFromWatts(powerWatts_) + gainDbi();
}

SiteParameters CBSetup::siteParameters(const GeoCoordinate& location, double maxRangeKm,
                                       double receiverHeightMeters, double receiverGainDbi) const {
    return SiteParameters{
        location,
        effectiveHeightMeters(),
        gainDbi(),
        powerWatts_,
        channel.frequencyMHz,
        maxRangeKm,
        PropagationModelType::simpleLineOfSight,
        receiverHeightMeters,
        receiverGainDbi - polarizationLossDb(),
    };
}

SiteParameters CBSetup::talkBackParameters(const SiteParameters& atBearing) const {
    return kestrova::talkBackParameters(atBearing, CBPower::clampedToAppLimit(receiverPowerWatts));
}

double CBSetup::flatGroundRangeKm(const CoverageBand& band, double receiverHeightMeters,
                                  double receiverGainDbi) const {
    return CBRange::flatGroundRangeKm(eirpDbm(), receiverGainDbi - polarizationLossDb(), channel.frequencyMHz,
                                      effectiveHeightMeters(), receiverHeightMeters, band.minimumScore);
}

std::ostream& operator<<(std::ostream& out, const CBSetup& setup) {
    out << "CBSetup{" << rawValue(setup.category) << ", " << setup.antenna << ", "
               << rawValue(setup.gainBasis) << ", mount " << setup.mountHeightMeters << " m, "
               << setup.powerWatts() << " W, " << setup.channel << ", receiver "
               << rawValue(setup.receiverPolarization) << ", dipole axis " << setup.dipoleAxisBearingDegrees
               << " deg, " << setup.prediction << ", " << rawValue(setup.bandPlan) << ", other station "
               << setup.receiverPowerWatts << " W";
    if (setup.pattern) out << ", " << *setup.pattern << " toward " << setup.beamHeadingDegrees << " deg";
    return out << "}";
}

}  // namespace kestrova
