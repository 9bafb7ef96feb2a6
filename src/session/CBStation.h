#pragma once

#include "cb/CBAntenna.h"
#include "cb/CBAntennaPattern.h"
#include "cb/CBBandPlan.h"
#include "cb/CBChannels.h"
#include "cb/CBGainBasis.h"
#include "cb/CBPolarization.h"
#include "cb/CBPowerMode.h"
#include "cb/CBPredictionSettings.h"
#include "cb/CBSetup.h"
#include "cb/CBSetupCategory.h"
#include "engine/CoverageResult.h"
#include "engine/SiteParameters.h"
#include "geodesy/GeoCoordinate.h"
#include "geodesy/UnitSystem.h"
#include "session/CBProfile.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The inputs of one CB station as a station session holds them, each with its
// default, and the pure rules that act on them: the derived antenna and setup,
// choosing a category or power type, the checks before a run, turning the
// station into a profile and applying a loaded profile. Plain value: safe to
// copy between threads.
struct CBStation {
    // The reserved antenna id of the user's own antenna.
    static constexpr std::string_view customAntennaID = "custom";
    // Also taken when a loaded profile has none.
    static constexpr CBPolarization defaultReceiverPolarization = CBPolarization::vertical;
    static constexpr double defaultDipoleAxisBearingDegrees = 90.0;

    std::string latitudeText = "36.578581";
    std::string longitudeText = "-118.291995";
    std::string pasteCoordinateText = "36.578581, -118.291995";  // the two texts above, as one line
    UnitSystem unitSystem = UnitSystem::imperial;
    CBSetupCategory category = CBSetupCategory::mobile;
    std::string selectedAntennaID = "whip107";
    CBGainBasis gainBasis = CBGainBasis::realisticEstimate;
    double customLengthMeters = 1.524;
    double customGainDbi = 0.0;
    double mountHeightMeters = defaultMountHeightMeters(CBSetupCategory::mobile);
    CBPowerMode powerMode = CBPowerMode::amCarrier;
    double powerWatts = defaultWatts(CBPowerMode::amCarrier);  // as typed; derived values cap it at 1000 W
    CBBandPlan bandPlan = CBBandPlan::us;
    std::int64_t channelNumber = CBChannels::defaultChannel.number;
    std::string channelSet;  // the set of a plan of two ("CEPT"); empty: the plan's first set
    double maxRangeKm = 16.09344;
    double receiverHeightMeters = 2.0;
    double receiverGainDbi = 0.0;
    // Added to every model's predicted level: worked out from signal reports (the
    // median of observed - predicted), or typed; 0: none. It rides on the
    // receiving gain, which every model adds to its level as it is.
    double calibrationDb = 0.0;
    std::int64_t calibrationReportCount = 0;  // the reports it was worked out from; 0: typed
    CBPolarization receiverPolarization = defaultReceiverPolarization;
    // The other station's power when it talks back, and its type: a mobile's 4 W carrier.
    CBPowerMode receiverPowerMode = CBPowerMode::amCarrier;
    double receiverPowerWatts = CBSetup::defaultReceiverPowerWatts;  // as typed; capped at 1000 W where used
    double dipoleAxisBearingDegrees = defaultDipoleAxisBearingDegrees;
    // How coverage is predicted; ground and climate serve the Irregular Terrain Model only.
    CBPredictionModel predictionModel = CBPredictionSettings{}.model;
    CBGround ground = CBPredictionSettings{}.ground;
    CBRadioClimate climate = CBPredictionSettings{}.climate;
    // The custom antenna's pattern file as named (empty: none) and the pattern read
    // from it (none until read, or when it could not be).
    std::string patternFile;
    std::optional<CBAntennaPattern> customPattern;
    // Where a directional antenna's front points, degrees true.
    double beamHeadingDegrees = 0.0;
    std::string callsign;
    std::string contactNotes;

    friend bool operator==(const CBStation&, const CBStation&) = default;

    // Both texts converted strictly as whole numbers (no blanks) and in range, or none.
    std::optional<GeoCoordinate> siteLocation() const;
    // The custom antenna for "custom", else the catalogue antenna with the
    // selected id, else the 107-inch whip.
    CBAntenna antenna() const;
    // The pattern of the antenna, for a shipped beam or a custom antenna with a
    // pattern read from its file; none for the others.
    std::optional<CBAntennaPattern> antennaPattern() const;
    // True when the antenna has a pattern to turn: the beam heading applies.
    bool isDirectional() const { return antennaPattern().has_value(); }
    // Power capped at 1000 W; a channel the band plan lacks gives the plan's
    // channel 19; the prediction model with its ground and climate; the pattern
    // and heading.
    CBSetup setup() const;
    // Takes a pattern read from `file` for the custom antenna: its heading
    // becomes the file's rotation and, where the file states one, its gain the
    // peak gain.
    void takePattern(std::string file, CBAntennaPattern pattern);
    // Forgets the custom antenna's pattern file and its pattern; the heading stays
    // for the next file.
    void dropPattern();
    // Turns the beam to `degrees` true, whole turns taken off ([0, 360)); false,
    // and the heading unchanged, for a number that is not finite.
    bool turnBeam(double degrees);
    // The engine's input for a run, or none without a valid location.
    std::optional<SiteParameters> siteParameters() const;

    // Sets the category; a catalogue antenna gives way to the category's first
    // antenna (a custom one stays); the mount height becomes the category default.
    void selectCategory(CBSetupCategory newCategory);
    // Sets the power type and its default watts (custom keeps the typed power).
    void selectPowerMode(CBPowerMode mode);
    // The same for the other station's power.
    void selectReceiverPowerMode(CBPowerMode mode);
    // Sets the band plan; a channel the new plan lacks gives way to its channel 19.
    void selectBandPlan(CBBandPlan plan);
    // Takes the plan's channel of that key ("19", "CEPT19"); false, and the station
    // unchanged, when the plan has none.
    bool selectChannel(std::string_view key);
    // Cuts a typed power above the application limit back to the limit. True when
    // it did (the limit notice is shown then); exactly the limit, zero, negative
    // and NaN powers pass unchanged.
    bool capPowerToAppLimit();

    // Takes the coordinate of the one-line paste field: the latitude and longitude
    // texts get six decimals and the paste field its normalised "lat, lon" form.
    // Returns the text shown to the user when the field holds no coordinate (the
    // station is then unchanged), or none.
    std::optional<std::string> applyPastedCoordinate();
    // Writes a coordinate into the latitude and longitude texts with six
    // decimals; the paste field is left alone.
    void applyLocation(const GeoCoordinate& coordinate);

    // The largest analysis radius and the highest mount or receiver height a run
    // takes; beyond them an entry is a slip of the keyboard, not a station.
    static constexpr double maxAnalysisRangeKm = 200.0;
    static constexpr double maxHeightMeters = 1000.0;

    // Why a run can't start, as the text shown to the user, or none when it can:
    // no valid location, a power (the other station's too), radius or height out of range, or, with the
    // Irregular Terrain Model, a radius under its 1 km or an antenna it refuses.
    std::optional<std::string> runRefusal() const;
    // Why a contact check can't start: the same reasons but the analysis radius,
    // which a contact check does not use.
    std::optional<std::string> contactRefusal() const;

    // The station as a profile, with the metrics of `result` when there is one;
    // none without a valid location. contactNotes is not saved, nor a prediction
    // model, ground, climate, band plan or other station's power and type that
    // is the default, nor the channel
    // set of a plan's first set (so that a station on the defaults saves as it
    // did before there was a choice), nor a pattern file and beam heading for an
    // antenna that is not directional.
    std::optional<CBProfile> profile(std::string name, std::chrono::sys_seconds savedAt,
                                     const std::optional<CoverageResult>& result) const;

    // Takes a loaded profile's settings: an unknown antenna id gives the first
    // antenna of the profile's category, the power is capped at 1000 W, a missing
    // receiver polarization is vertical and a missing dipole bearing 90 degrees;
    // a missing prediction model, ground, climate, band plan or other station's
    // power or power type is the default one.
    // The antenna, mount height and power are otherwise taken as saved, and an
    // unknown channel number or set is kept. contactNotes is left alone. Returns
    // one sentence for each setting the form's pickers cannot show as saved: an
    // antenna not in the catalogue (replaced), an antenna of the other category
    // (kept, and used), a band plan not known (the US plan instead), a channel
    // not in the plan (kept; runs use the plan's channel 19).
    // A saved pattern file is named but not read: customPattern is none until
    // the caller reads it (CBPatternFileReading::readStationPattern).
    std::vector<std::string> apply(const CBProfile& loaded);

    // The email summary of this station, or none without a valid location.
    std::optional<std::string> summaryText(const std::optional<CoverageResult>& result) const;
    // The same with the reach of the other station heard here and of both ways.
    std::optional<std::string> summaryText(const DirectedCoverage& coverage) const;

private:
    // The refusal of a receiver height below ground, or of a height past the limit.
    std::optional<std::string> heightRefusal() const;
    // What the Irregular Terrain Model can't take, when it is the station's model.
    std::optional<std::string> longleyRiceRefusal() const;
    // What the ground wave can't take (a channel above 30 MHz), when it is the station's model.
    std::optional<std::string> groundWaveRefusal() const;
};

std::ostream& operator<<(std::ostream& out, const CBStation& station);

}  // namespace kestrova
