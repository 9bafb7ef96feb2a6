#pragma once

#include "cb/CBGainBasis.h"
#include "cb/CBPolarization.h"
#include "cb/CBPowerMode.h"
#include "cb/CBPredictionSettings.h"
#include "cb/CBSetup.h"
#include "cb/CBSetupCategory.h"
#include "engine/CoverageResult.h"
#include "engine/DirectedCoverage.h"
#include "geodesy/GeoCoordinate.h"
#include "geodesy/UnitSystem.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The calibration a summary names: the offset added to every predicted level and
// the signal reports it was worked out from (0: typed). Plain value.
struct SummaryCalibration {
    double offsetDb = 0.0;
    std::int64_t reportCount = 0;
};

// A saved station: every setting of a station session and, after a calculation,
// the reach it found per band. Plain value: safe to copy between threads.
struct CBProfile {
    // Reach of one band over all bearings of a calculation, in kilometres.
    struct BandMetric {
        std::string bandLabel;
        double maxRangeKm = 0.0;
        double averageRangeKm = 0.0;

        friend bool operator==(const BandMetric&, const BandMetric&) = default;
    };

    std::string name;
    std::chrono::sys_seconds savedAt{};
    double latitude = 0.0;
    double longitude = 0.0;
    CBSetupCategory category = CBSetupCategory::mobile;
    std::string antennaID;  // a catalogue id or "custom"
    double customLengthMeters = 0.0;
    double customGainDbi = 0.0;
    CBGainBasis gainBasis = CBGainBasis::realisticEstimate;
    double mountHeightMeters = 0.0;
    CBPowerMode powerMode = CBPowerMode::amCarrier;
    double powerWatts = 0.0;  // as entered, not capped
    std::int64_t channelNumber = 0;
    double maxRangeKm = 0.0;
    double receiverHeightMeters = 0.0;
    double receiverGainDbi = 0.0;
    UnitSystem unitSystem = UnitSystem::imperial;
    std::string callsign;
    std::optional<CBPolarization> receiverPolarization;
    std::optional<double> dipoleAxisBearingDegrees;
    // The calibration added to every predicted level and the signal reports it
    // came from (0: typed); none: no calibration.
    std::optional<double> calibrationDb;
    std::optional<std::int64_t> calibrationReportCount;
    std::optional<std::vector<BandMetric>> bandMetrics;
    // How the station is predicted; none: the default.
    std::optional<CBPredictionModel> predictionModel;
    std::optional<CBGround> ground;
    std::optional<CBRadioClimate> radioClimate;
    // A directional antenna's pattern file (as the user named it) and beam heading;
    // none for an antenna without a pattern.
    std::optional<std::string> patternFile;
    std::optional<double> beamHeadingDegrees;
    // The band plan's raw value and the channel's set, as saved (a station reads
    // them with its load rules); none: the US plan, the plan's first set.
    std::optional<std::string> bandPlan;
    std::optional<std::string> channelSet;
    // The other station's power type and power (as entered); none: the defaults.
    std::optional<CBPowerMode> receiverPowerMode;
    std::optional<double> receiverPowerWatts;

    friend bool operator==(const CBProfile&, const CBProfile&) = default;

    // One metric per band of the result, strongest band first (equal strengths
    // keep their order): the largest and the mean boundary over the bearings that
    // list the band, in km; both 0 when no bearing lists it.
    static std::vector<BandMetric> metrics(const CoverageResult& result);

    // The profile file: one UTF-8 JSON object, pretty-printed with sorted keys,
    // shortest round-trip numbers, "savedAt" as YYYY-MM-DDTHH:MM:SSZ and absent
    // optional fields left out. Throws CBProfileError (a non-finite number, a
    // text that is not UTF-8, a time outside the years 0000-9999).
    std::string encoded() const;

    // Reads a profile file. Missing or null optional keys give none and unknown
    // keys are ignored; anything else amiss (not JSON, a missing required key, a
    // wrong type, an unknown enumeration text, a malformed timestamp) throws
    // CBProfileError naming the key.
    static CBProfile decoded(std::string_view json);

    // The plain-text station and results summary of an email draft: lines
    // joined by "\n", numbers with one decimal in the chosen units; a setup
    // predicted with the Irregular Terrain Model adds a line that says so, with
    // its ground and climate, and the results are headed by the model's name; a
    // band plan other than the US one has a line before the channel's.
    // A calibration other than 0 has a line after the receiver's, with the
    // number of signal reports it came from. With `talkBack` (the run in all
    // directions, its `heard` the coverage result), the reach of the other
    // station heard here (its power and power type `receiverPowerMode` in the
    // heading) and of both ways follow the results.
    static std::string summaryText(const CBSetup& setup, const GeoCoordinate& location, UnitSystem unitSystem,
                                   double maxRangeKm, double receiverHeightMeters, double receiverGainDbi,
                                   CBPowerMode powerMode, const std::optional<CoverageResult>& coverageResult,
                                   std::string_view callsign, std::string_view notes, SummaryCalibration calibration = {},
                                   const DirectedCoverage* talkBack = nullptr,
                                   CBPowerMode receiverPowerMode = CBPowerMode::amCarrier);
};

std::ostream& operator<<(std::ostream& out, const CBProfile::BandMetric& metric);
std::ostream& operator<<(std::ostream& out, const CBProfile& profile);

}  // namespace kestrova
