#pragma once

#include "cb/CBAntenna.h"
#include "cb/CBSetup.h"
#include "geodesy/UnitSystem.h"
#include "session/CBAntennaComparison.h"

#include <optional>
#include <string>

// The derived lines of the parameters form, as pure functions of session values,
// so that every text the form shows can be checked without a window.
// Pure functions: thread-safe.
namespace kestrova::FormText {

// printf "%.*f": "." as decimal mark, no grouping; number(4.15, 1) is "4.2".
std::string number(double value, int digits);
// "10.0 mi" or "16.1 km" for 16.09344 km.
std::string distanceText(double km, UnitSystem units);

// The mount height row's label: "Wire height" for a horizontal antenna, else the
// category's label; then the height unit in brackets.
std::string mountHeightLabel(const CBSetup& setup, UnitSystem units);
// "Antenna center of radiation is about … above ground; radio horizon to the receiver …."
std::string radiationCenterLine(const CBSetup& setup, double receiverHeightMeters, UnitSystem units);
// "Gain used: 4.2 dBi (2.0 dBd)".
std::string gainUsedLine(const CBSetup& setup);
// "20 dB polarization loss assumed: …", or none when the polarizations agree.
std::optional<std::string> polarizationLine(const CBSetup& setup);
// "Length … · Realistic estimate … dBi · Manufacturer claim … dBi" (or "No
// manufacturer gain published").
std::string antennaFiguresLine(const CBAntenna& antenna, UnitSystem units);
// The pattern file row's text: the file's name for a custom antenna with one,
// "yagi3.msi (built in)" for a shipped beam, "None" otherwise.
std::string patternFileName(const CBStation& station);
// "Pattern: 20.1 dB front-to-back; horizontal and vertical planes.", or none
// without a pattern.
std::optional<std::string> patternLine(const CBSetup& setup);
// "EIRP 36.0 dBm (4.0 W). FCC Part 95 limits: …", the limits of the setup's band plan.
std::string eirpLine(const CBSetup& setup);
// The truncated percentage of a progress fraction: 71/72 gives "98%".
std::string progressPercent(double fraction);
// "3.0 dBi · Good (S6+): 4.2 mi · Marginal (S3+): 9.7 mi".
std::string comparisonFigures(const ComparisonRow& row, UnitSystem units);
// The comparison section's introduction, naming the category in lower case.
std::string comparisonIntro(CBSetupCategory category);
// The note under the email button, naming the contact address.
std::string emailNote(std::string_view address);

}  // namespace kestrova::FormText
