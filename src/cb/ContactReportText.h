#pragma once

#include "cb/ContactCheck.h"
#include "geodesy/UnitSystem.h"

#include <string>

// The contact check in words. Pure functions that never depend on the process
// locale: safe to call from any thread.
namespace kestrova {

// The S-meter reading of a level, on the HF convention: S9 = -73 dBm, 6 dB per
// S-unit. Up to S9 the last S-unit the level reaches ("S6" from -91 dBm, as the
// CB bands count), "S0" below S1 (-121 dBm) and for a level that is not a
// number; above S9 "S9+10 dB", the excess rounded to whole dB.
std::string sMeterReading(double levelDbm);

// One line for the operator, e.g. "S7 (-84.7 dBm): Good — line of sight clear of
// 60 % of the first Fresnel zone". A blocked path names where and by how much,
// in the heights and distances of `units`.
std::string contactReadingLine(const ContactReport& report, UnitSystem units = UnitSystem::metric);

// The Irregular Terrain Model's opinion in one line, without a line end:
// "Longley-Rice loss: 131.2 dB, level -95.2 dBm (S5), diffraction — " and its
// warnings; a path nearer than the model's 1 km is named as scored at 1 km, and
// a path the model refused gives "Longley-Rice loss: none — " and the reason.
std::string longleyRiceLine(const ContactReport& report);

// The ground wave's opinion in one line, without a line end:
// "Ground wave loss: 125.7 dB, level -89.7 dBm (S6), flat earth with curvature
// correction" and, when an effective height lies above the method's 50 m, a
// note of it; a path the method refused gives "Ground wave loss: none — " and
// the reason.
std::string groundWaveLine(const ContactReport& report);

// One line when the three models' bands at the target lie more than one band
// apart (strong against marginal, good against below marginal), naming each
// model's band; empty otherwise. A blocked CB path counts as below marginal.
std::string modelsDisagreementLine(const ContactReport& report);

// The command's report: distance and bearing, sampling, the predicted level
// (with the "Predicted level: " line scripts read), the diffraction opinion, the
// Longley-Rice and ground-wave opinions, the models' disagreement when there is
// one, and the main obstruction; each line ends with '\n'.
std::string contactReportText(const ContactReport& report);

}  // namespace kestrova
