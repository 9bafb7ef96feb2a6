/*
 * Writes an antenna as one line of text, leaving out its gain note.
 */
#include "cb/CBAntenna.h"

#include <ostream>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const CBAntenna& antenna) {
    out << "CBAntenna{" << antenna.id << " \"" << antenna.name << "\" " << rawValue(antenna.category) << " "
        << antenna.lengthMeters << " m x " << antenna.radiationCenterFraction << ", " << antenna.realisticGainDbi
        << " dBi";
    // Tests that a claim exists, not its value, so a claim of 0 dBi is still written.
    if (antenna.claimedGainDbi) out << " (claimed " << *antenna.claimedGainDbi << " dBi)";
    return out << ", " << rawValue(antenna.polarization) << ", " << rawValue(antenna.azimuthPattern) << "}";
}

}  // namespace kestrova
