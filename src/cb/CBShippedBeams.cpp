#include "cb/CBShippedBeams.h"

#include "cb/CBPatternFiles.h"
#include "cb/ShippedBeamTexts.h"

namespace kestrova::CBShippedBeams {

namespace {

Beam make(std::string id, std::string name, std::string_view file, std::string note) {
    CBAntennaPattern pattern = CBPatternFiles::planet(file);
    // The files' vertical cut is taken over average ground: its null at the
    // horizon is the ground's reflection, which every model adds itself, so a
    // ground-wave path (a fraction of a degree below the horizon) lost 60 dB
    // twice over. The horizontal cut (at the lobe's 10 degrees) is the pattern.
    pattern.elevationDb.clear();
    // The boom is at the mount height: the radiating centre is the mount point.
    CBAntenna antenna{std::move(id), std::move(name), CBSetupCategory::base, 0.0, 0.0,
                      pattern.peakGainDbi.value_or(0.0), std::nullopt, std::move(note),
                      CBPolarization::vertical, CBAzimuthPattern::omnidirectional};
    return Beam{std::move(antenna), std::move(pattern)};
}

}  // namespace

const std::vector<Beam>& all() {
    static const std::vector<Beam> beams{
        make("yagi3", "3-element Yagi (pattern file)", ShippedBeamTexts::yagi3,
             "Computed with NEC-2 (nec2c) for 27.185 MHz: vertical elements, boom 10 m over average ground; "
             "the gain is the peak over that ground."),
        make("quad2", "2-element quad (pattern file)", ShippedBeamTexts::quad2,
             "Computed with NEC-2 (nec2c) for 27.185 MHz: vertically polarised loops 10 m over average ground; "
             "the gain is the peak over that ground."),
    };
    return beams;
}

const Beam* beam(std::string_view id) {
    for (const Beam& candidate : all()) {
        if (candidate.antenna.id == id) return &candidate;
    }
    return nullptr;
}

}  // namespace kestrova::CBShippedBeams
