/*
 * Holds the antenna table and the ways to reach it. The table is built by makeCatalog on the first
 * call of all(), and the named accessors and both searches go through all(), so they share that
 * one array. The named accessors return references into it, which stay valid while the program
 * runs, whereas the searches hand out copies that a caller may change freely.
 */
#include "cb/CBAntennaCatalog.h"

#include "geodesy/UnitSystem.h"

namespace kestrova::CBAntennaCatalog {

namespace {

using UnitSystems::metersPerFoot;

// The enumerators brought in here hide the accessor functions of the same name inside this body:
// horizontalDipole in the last row is the azimuth pattern, while horizontal before it is the
// polarization.
std::array<CBAntenna, 8> makeCatalog() {
    using enum CBSetupCategory;
    using enum CBPolarization;
    using enum CBAzimuthPattern;
    // Values follow the order in which CBAntenna declares its fields, so the neighbouring length,
    // centre fraction and realistic gain can be swapped without a compile error. For the 107 inch
    // whip, 107 x 0.0254 = 2.7178 m, and its radiating centre lies 2.7178 x 0.64, about 1.74 m,
    // above the mount. The loaded whips' gains come from efficiency ratios: 10 log10(0.64) is
    // about -1.9 dB. Only the Antron 99 row carries a maker's claim, so gainDbi gives 9.9 or 3.0
    // there depending on the basis, and the same figure for both in the other rows.
    return {{
        {"whip107", "107\" stainless whip (1/4 wave)", mobile, 2.7178, 0.64, 0.0, std::nullopt,
         "No manufacturer gain figure. Full-size quarter-wave: the baseline the loaded antennas below are "
         "compared against. Estimated 0 dBi \u2014 a quarter-wave is nominally 0 dBd (2.15 dBi) over a good "
         "ground plane, but a vehicle body is small next to an 11 m wavelength.",
         vertical, omnidirectional},
        {"firestik3", "Firestik 3 ft (FS-3)", mobile, 3.0 * metersPerFoot, 0.5, -1.9, std::nullopt,
         "Firestik publishes no gain. Estimate from an informal forum efficiency test of a 3 ft Firestik "
         "(about 64% of a full quarter-wave, \u2248 -1.9 dB). Not a lab measurement.",
         vertical, omnidirectional},
        {"firestik4", "Firestik 4 ft (FS-4)", mobile, 4.0 * metersPerFoot, 0.5, -1.1, std::nullopt,
         "Firestik publishes no gain. Estimate extrapolated from the same forum test (about 78% of a full "
         "quarter-wave, \u2248 -1.1 dB); the 4 ft model itself wasn't measured.",
         vertical, omnidirectional},
        {"firestik5", "Firestik 5 ft (FS-5)", mobile, 5.0 * metersPerFoot, 0.5, -0.5, std::nullopt,
         "Firestik publishes no gain. Estimate by analogy with a comparable 5 ft loaded whip reported at about "
         "92% of a full quarter-wave (\u2248 -0.4 dB).",
         vertical, omnidirectional},
        {"wilson2000", "Wilson 2000 (5 ft, center-loaded)", mobile, 5.0 * metersPerFoot, 0.5, -0.4, std::nullopt,
         "Wilson publishes no numeric gain (only \"higher gain performance\"). Estimate by analogy with a "
         "comparable 5 ft loaded whip at about 92% of a full quarter-wave (\u2248 -0.4 dB).",
         vertical, omnidirectional},
        {"antron99", "Antron 99 (A-99, ~17.5 ft)", base, 17.5 * metersPerFoot, 0.5, 3.0, 9.9,
         "Rated 9.9 dBi by the manufacturer/retailers. One retailer lists only 0\u20132.15 dBi, and independent "
         "forum posters dispute 9.9 dBi \u2014 a single vertical radiator at 27 MHz isn't expected to reach it. "
         "The 3 dBi realistic figure is an estimate from antenna theory, not a measurement.",
         vertical, omnidirectional},
        {"verticalDipole", "Vertical dipole (1/2 wave, ~17 ft)", base, 17.2 * metersPerFoot, 0.5, 2.15,
         std::nullopt,
         "A half-wave dipole is 0 dBd = 2.15 dBi \u2014 a textbook figure, not a product claim. Ground "
         "reflections are handled separately by the path-loss model, so no extra ground adjustment is applied "
         "here. Vertically polarized and equally strong in every direction. Mount height is the bottom of the "
         "17 ft element.",
         vertical, omnidirectional},
        {"horizontalDipole", "Horizontal dipole (1/2 wave, ~17 ft)", base, 17.2 * metersPerFoot, 0.0, 2.15,
         std::nullopt,
         "Textbook half-wave dipole gain: 2.15 dBi, but only broadside to the wire \u2014 off its ends the "
         "signal falls away sharply (the map shows this figure-8). It is also horizontally polarized, so "
         "against typical vertical mobile whips a cross-polarization loss of about 20 dB is applied (change "
         "the receiver polarization under Receiver assumptions). Mount height is the height of the wire.",
         horizontal, horizontalDipole},
    }};
}

}  // namespace

// The size is part of the type: a ninth row fails to compile, but a row too few leaves a blank
// last entry with an empty id and the default mobile category. Being local to the function, the
// array is ready even when another file's static initialiser asks for it.
const std::array<CBAntenna, 8>& all() {
    static const std::array<CBAntenna, 8> catalog = makeCatalog();
    return catalog;
}

// These indexes repeat the row order in makeCatalog; moving or inserting a row there means
// renumbering them, or a name returns a different antenna.
const CBAntenna& whip107() { return all()[0]; }
const CBAntenna& firestik3() { return all()[1]; }
const CBAntenna& firestik4() { return all()[2]; }
const CBAntenna& firestik5() { return all()[3]; }
const CBAntenna& wilson2000() { return all()[4]; }
const CBAntenna& antron99() { return all()[5]; }
const CBAntenna& verticalDipole() { return all()[6]; }
const CBAntenna& horizontalDipole() { return all()[7]; }

// With the present rows, mobile gives the first five entries and base the last three; a category
// without entries gives an empty vector.
std::vector<CBAntenna> antennas(CBSetupCategory category) {
    std::vector<CBAntenna> matching;
    for (const CBAntenna& entry : all()) {
        if (entry.category == category) matching.push_back(entry);
    }
    return matching;
}

// The comparison is case-sensitive: "antron99" is found, "Antron99" gives nothing.
std::optional<CBAntenna> antenna(std::string_view id) {
    for (const CBAntenna& entry : all()) {
        if (entry.id == id) return entry;
    }
    return std::nullopt;
}

}  // namespace kestrova::CBAntennaCatalog
