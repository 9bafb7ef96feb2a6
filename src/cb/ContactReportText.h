#pragma once

#include "cb/ContactCheck.h"

#include <string>

// The contact check in words. Pure functions that never depend on the process
// locale: safe to call from any thread.
namespace kestrova {

// The S-meter reading of a level, on the HF convention: S9 = -73 dBm, 6 dB per
// S-unit, "S9+10 dB" above S9 (whole dB, rounded), "S0" at and below -127 dBm.
std::string sMeterReading(double levelDbm);

// One line for the operator, e.g. "S7 (-85 dBm): Good — line of sight clear of
// 60 % of the first Fresnel zone".
std::string contactReadingLine(const ContactReport& report);

// The command's report: distance and bearing, sampling, the predicted level
// (with the "Predicted level: " line scripts read), the diffraction opinion and
// the main obstruction; each line ends with '\n'.
std::string contactReportText(const ContactReport& report);

}  // namespace kestrova
