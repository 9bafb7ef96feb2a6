#pragma once

#include "cb/CBAzimuthPattern.h"
#include "cb/CBGainBasis.h"
#include "cb/CBPolarization.h"
#include "cb/CBSetupCategory.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace kestrova {

// A station antenna; `id` is its identity. Plain value: safe to share between
// threads.
struct CBAntenna {
    std::string id;
    std::string name;
    CBSetupCategory category = CBSetupCategory::mobile;
    double lengthMeters = 0.0;
    // Where the radiating centre lies, as a fraction of the length above the mount point.
    double radiationCenterFraction = 0.0;
    double realisticGainDbi = 0.0;
    // The maker's published gain, where there is one.
    std::optional<double> claimedGainDbi;
    std::string gainBasisNote;
    CBPolarization polarization = CBPolarization::vertical;
    CBAzimuthPattern azimuthPattern = CBAzimuthPattern::omnidirectional;

    double radiationCenterAboveMountMeters() const { return lengthMeters * radiationCenterFraction; }

    // The claim under `manufacturerClaim` when one exists, otherwise the realistic figure.
    double gainDbi(CBGainBasis basis) const {
        return basis == CBGainBasis::manufacturerClaim && claimedGainDbi ? *claimedGainDbi : realisticGainDbi;
    }

    friend bool operator==(const CBAntenna&, const CBAntenna&) = default;
};

std::ostream& operator<<(std::ostream& out, const CBAntenna& antenna);

}  // namespace kestrova
