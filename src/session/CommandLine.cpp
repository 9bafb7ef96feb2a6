#include "session/CommandLine.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBBandPlans.h"
#include "base/RawValue.h"
#include "geodesy/CoordinateParsing.h"
#include "cb/CBPatternFileError.h"
#include "cb/CBShippedBeams.h"
#include "session/CBPatternFileReading.h"
#include "session/CBProfileDocument.h"
#include "session/CBProfileError.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

namespace kestrova {

void usageError(const std::string& message) {
    throw CommandLineError(message, "kestrova-coverage: " + message + " (see kestrova-coverage --help)");
}

namespace {

const std::set<std::string> valueOptions{
    "--lat", "--lon", "--coordinates", "--category", "--antenna", "--custom-length-m", "--custom-gain-dbi",
    "--gain-basis", "--mount-height-m", "--power-mode", "--power-w", "--channel", "--radius-km", "--rx-height-m",
    "--rx-gain-dbi", "--rx-polarization", "--rx-power-mode", "--rx-power-w", "--direction", "--raster-bands",
    "--dipole-axis-deg", "--pattern-file", "--beam-heading", "--units",
    "--callsign", "--notes", "--profile", "--model", "--ground", "--climate", "--band-plan",
    "--save-profile", "--geojson", "--kml", "--csv", "--tile-server", "--cache-dir", "--terrain-dir",
    "--to", "--path-csv", "--relay-between", "--relay-setup", "--relief", "--raster", "--raster-kmz",
    "--reports", "--reports-csv", "--adif-signal", "--calibration-db"};
const std::set<std::string> flagOptions{"--quiet", "--help", "--version",
    "--coverage-sampling"};

// Further than any real station's error: a typing slip.
constexpr double maximumCalibrationDb = 60.0;

double number(const std::string& option, const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // nan and inf read as numbers, but no station or run can use them.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        usageError(option + " needs a number, not \"" + text + "\"");
    }
    return value;
}

// One of the band plan's channels; any other would run, unnoticed, on the default channel.
void selectChannel(CBStation& station, const std::string& text) {
    if (station.selectChannel(text)) return;
    if (station.bandPlan == CBBandPlan::us) {
        usageError("--channel needs a CB channel from " + CBBandPlans::keyRange(station.bandPlan) + ", not \"" + text
                   + "\"");
    }
    usageError("--channel needs a channel of the " + std::string(displayName(station.bandPlan)) + " band plan, "
               + CBBandPlans::keyRange(station.bandPlan) + ", not \"" + text + "\"");
}

// http:// or https://, a host, and a final "/".
bool isTileServerURL(std::string_view url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (url.substr(0, scheme.size()) != scheme) continue;
        const std::string_view rest = url.substr(scheme.size());
        return !rest.empty() && rest.front() != '/' && rest.back() == '/';
    }
    return false;
}

CBPredictionModel predictionModel(const std::string& text) {
    for (const CBPredictionModel model : allCases<CBPredictionModel>()) {
        if (commandName(model) == text) return model;
    }
    usageError("unknown value \"" + text + "\" for --model");
}

template <typename E>
E enumeration(const std::string& option, const std::string& text) {
    const auto value = fromRawValue<E>(text);
    if (!value) usageError("unknown value \"" + text + "\" for " + option);
    return *value;
}

}  // namespace

std::string usageText() {
    return "Usage: kestrova-coverage [options]\n"
           "Estimates the coverage of a CB station over SRTM terrain and the user's own elevation models\n"
           "(72 bearings, 120 samples each) and prints the results summary. Every station option defaults\n"
           "to the application's default.\n"
           "\n"
           "Station:\n"
           "  --lat DEG, --lon DEG          station latitude and longitude, decimal degrees\n"
           "  --coordinates \"LAT, LON\"      both at once\n"
           "  --category mobile|base        installation (base picks the first base antenna and its mount height)\n"
           "  --antenna ID|custom           whip107 firestik3 firestik4 firestik5 wilson2000 antron99\n"
           "                                verticalDipole horizontalDipole; base beams yagi3 quad2 (pattern\n"
           "                                files); or custom\n"
           "  --custom-length-m M           length of the custom antenna\n"
           "  --custom-gain-dbi DBI         gain of the custom antenna (a beam's peak gain)\n"
           "  --pattern-file FILE           the custom antenna's pattern: SPLAT! .az (with its .el beside it),\n"
           "                                Radio Mobile .ant, MSI Planet .msi or .pln; gives the peak gain\n"
           "                                where the file states one\n"
           "  --beam-heading DEG            bearing a beam's front is turned to (replaces the file's rotation)\n"
           "  --gain-basis realisticEstimate|manufacturerClaim\n"
           "  --mount-height-m M            height of the antenna's base above ground\n"
           "  --power-mode amCarrier|ssbPEP|custom   (sets its default watts)\n"
           "  --power-w W                   transmit power (capped at 1000 W)\n"
           "  --band-plan us|cept|de80|uk|pl|au\n"
           "                                the channels and power rules: us (FCC, default), cept (Europe),\n"
           "                                de80 (Germany, 80 channels), uk (UK 27/81 and CEPT), pl (Poland,\n"
           "                                5 kHz below CEPT), au (Australia, HF CB)\n"
           "  --channel N                   CB channel 1-40 (de80: 1-80; uk: 1-40 or UK19 are UK 27/81,\n"
           "                                CEPT19 the CEPT channels)\n"
           "  --radius-km KM                analysis radius\n"
           "  --rx-height-m M, --rx-gain-dbi DBI, --rx-polarization vertical|horizontal\n"
           "                                the assumed receiving station\n"
           "  --rx-power-mode amCarrier|ssbPEP|custom, --rx-power-w W\n"
           "                                the other station's power type (sets its default watts) and power\n"
           "                                when it talks back (default 4 W, a mobile's; capped at 1000 W)\n"
           "  --dipole-axis-deg DEG         bearing of a horizontal dipole's wire\n"
           "  --units imperial|metric       units of the summary\n"
           "  --callsign TEXT, --notes TEXT added to the summary\n"
           "\n"
           "Prediction:\n"
           "  --model cb-los|itm|groundwave cb-los: the CB line-of-sight model with plane-earth loss (default);\n"
           "                                itm: Longley-Rice (ITM 1.2.2) over the terrain read about every 30 m;\n"
           "                                groundwave: the ground wave of ITU-R P.368 over the same terrain\n"
           "  --ground KIND                 ground under ITM and the ground wave: average (default), poor, good,\n"
           "                                freshWater, seaWater\n"
           "  --climate CLIMATE             ITM's radio climate: equatorial, continentalSubtropical,\n"
           "                                maritimeSubtropical, desert, continentalTemperate (default),\n"
           "                                maritimeTemperateOverLand, maritimeTemperateOverSea\n"
           "\n"
           "Files:\n"
           "  --profile FILE                load a saved station profile first; other options override it\n"
           "  --save-profile FILE           save the station and its band metrics as a profile\n"
           "  --geojson FILE                the coverage wedges and the station as GeoJSON\n"
           "  --kml FILE                    the coverage wedges and the station as KML\n"
           "  --csv FILE                    the band boundaries in metres, one row per bearing\n"
           "  --relief FILE                 a PNG of the shaded relief with the wedges over it\n"
           "  --raster FILE                 the heat map: the predicted level (dBm) at every terrain post of\n"
           "                                the analysis area, as a GeoTIFF (Float32, EPSG:4326, NaN no data)\n"
           "  --raster-kmz FILE             the heat map for Google Earth: a coloured overlay and its legend\n"
           "  --direction heard|hears|two-way\n"
           "                                the way the wedge and heat map files give the level: the station\n"
           "                                heard by the other (default), the other heard here, or the weaker of\n"
           "                                the two; the summary gives all three\n"
           "  --raster-bands one|all        all: the --raster GeoTIFF holds the three directions as bands 1-3\n"
           "\n"
           "Contact check (prints the contact report instead of the coverage summary):\n"
           "  --to \"LAT, LON\"              the other station: distance, bearing, predicted level (dBm, band,\n"
           "                                S-meter), the terrain diffraction and Longley-Rice opinions and the\n"
           "                                main obstruction\n"
           "  --coverage-sampling           score the coverage run's own sample nearest to that point\n"
           "                                instead of a profile sampled about every 30 m\n"
           "  --path-csv FILE               the path profile: distance, ground, line of sight, Fresnel\n"
           "                                radius and clearance ratio, one row per sample\n"
           "\n"
           "Relay spot (prints the best spot instead of the coverage summary):\n"
           "  --relay-between \"LAT, LON\"    the other station (the receiving height, gain and power): the\n"
           "                                posts where a relay hears and is heard by both stations at marginal\n"
           "                                or better, the weakest of the four directions; --raster and\n"
           "                                --raster-kmz write that map\n"
           "  --relay-setup FILE            the relay's station profile (default: a base station); its own\n"
           "                                mast height counts above each post's ground\n"
           "\n"
           "Signal reports (scored after the coverage summary):\n"
           "  --reports FILE                the operator's reports of this station (.csv with lat, lon or\n"
           "                                coordinates and dbm, s_meter or heard; .adi/.adif; .gpx waypoints\n"
           "                                named \"S7\", \"-84 dBm\" or \"not heard\"): every model's bias, RMS\n"
           "                                and median error, band agreement, hits, misses, false alarms and\n"
           "                                calibration offset\n"
           "  --reports-csv FILE            one row per report: distance, bearing, observed and each model's\n"
           "                                predicted level, and whether it entered the figures\n"
           "  --adif-signal FIELD           the ADIF field holding the received signal (default RST_RCVD)\n"
           "  --calibration-db DB           added to every model's predicted level (-60 to 60 dB)\n"
           "\n"
           "Terrain:\n"
           "  --tile-server URL             elevation tile server (http or https, ending in /)\n"
           "  --cache-dir DIR               tile cache folder\n"
           "  --terrain-dir DIR             a folder of elevation models (GeoTIFF such as Copernicus GLO-30, HGT,\n"
           "                                DTED, ASC or any one-band raster GDAL reads, in any coordinate system),\n"
           "                                read before SRTM; may be given again: the first folder with data at a\n"
           "                                point answers. SRTM has no data north of 60 N or south of 56 S\n"
           "\n"
           "  --quiet                       no progress bar\n"
           "  --help, --version\n";
}

bool optionTakesValue(const std::string& option) { return valueOptions.count(option) != 0; }

CoverageCommandOptions parseCommandLine(const std::vector<std::string>& arguments) {
    std::map<std::string, std::string> given;
    CoverageCommandOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::optional<std::string> value;
        if (const auto equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        if (flagOptions.count(option)) {
            if (value) usageError(option + " takes no value");
            if (option == "--help") options.request = CoverageCommandOptions::Request::help;
            if (option == "--version" && options.request == CoverageCommandOptions::Request::run) {
                options.request = CoverageCommandOptions::Request::version;
            }
            if (option == "--quiet") options.quiet = true;
            if (option == "--coverage-sampling") options.coverageSampling = true;
            continue;
        }
        if (!valueOptions.count(option)) usageError("unknown option \"" + option + "\"");
        if (!value) {
            if (i + 1 >= arguments.size()) usageError(option + " needs a value");
            value = arguments[++i];
        }
        if (option == "--terrain-dir") {
            // The one option that may be given again: each names one more folder.
            if (value->empty()) usageError("--terrain-dir needs a folder");
            options.terrainFolders.emplace_back(*value);
            continue;
        }
        given[option] = *value;
    }
    if (options.request != CoverageCommandOptions::Request::run) return options;

    const auto take = [&given](const char* option) -> std::optional<std::string> {
        const auto found = given.find(option);
        if (found == given.end()) return std::nullopt;
        return found->second;
    };

    CBStation& station = options.station;
    if (const auto file = take("--profile")) {
        try {
            station.apply(CBProfileDocument::read(*file).profile);
            if (const auto note = CBPatternFileReading::readStationPattern(station)) options.notes.push_back(*note);
        } catch (const CBProfileError& error) {
            throw CommandLineError(std::string("Couldn't load profile: ") + error.what());
        }
    }
    if (const auto text = take("--category")) station.selectCategory(enumeration<CBSetupCategory>("--category", *text));
    if (const auto text = take("--power-mode")) station.selectPowerMode(enumeration<CBPowerMode>("--power-mode", *text));
    if (const auto text = take("--antenna")) {
        if (*text != CBStation::customAntennaID && !CBAntennaCatalog::antenna(*text) && !CBShippedBeams::beam(*text)) {
            usageError("unknown antenna \"" + *text + "\" for --antenna");
        }
        station.selectedAntennaID = *text;
    }
    if (const auto text = take("--coordinates")) {
        const auto coordinate = CoordinateParsing::parse(*text);
        if (!coordinate) throw CommandLineError("Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.");
        const std::string formatted = CoordinateParsing::format(*coordinate);
        station.pasteCoordinateText = formatted;
        station.latitudeText = formatted.substr(0, formatted.find(','));
        station.longitudeText = formatted.substr(formatted.find(',') + 2);
    }
    if (const auto text = take("--lat")) station.latitudeText = *text;
    if (const auto text = take("--lon")) station.longitudeText = *text;
    if (const auto text = take("--custom-length-m")) station.customLengthMeters = number("--custom-length-m", *text);
    if (const auto file = take("--pattern-file")) {
        if (station.selectedAntennaID != CBStation::customAntennaID) usageError("--pattern-file goes with --antenna custom");
        try {
            station.takePattern(*file, CBPatternFileReading::read(*file));
        } catch (const CBPatternFileError& error) {
            throw CommandLineError(error.what());
        }
    }
    if (const auto text = take("--custom-gain-dbi")) station.customGainDbi = number("--custom-gain-dbi", *text);
    if (const auto text = take("--gain-basis")) station.gainBasis = enumeration<CBGainBasis>("--gain-basis", *text);
    if (const auto text = take("--mount-height-m")) station.mountHeightMeters = number("--mount-height-m", *text);
    if (const auto text = take("--power-w")) station.powerWatts = number("--power-w", *text);
    if (const auto text = take("--band-plan")) station.selectBandPlan(enumeration<CBBandPlan>("--band-plan", *text));
    if (const auto text = take("--channel")) selectChannel(station, *text);
    if (const auto text = take("--radius-km")) station.maxRangeKm = number("--radius-km", *text);
    if (const auto text = take("--rx-height-m")) station.receiverHeightMeters = number("--rx-height-m", *text);
    if (const auto text = take("--rx-gain-dbi")) station.receiverGainDbi = number("--rx-gain-dbi", *text);
    if (const auto text = take("--rx-polarization")) {
        station.receiverPolarization = enumeration<CBPolarization>("--rx-polarization", *text);
    }
    if (const auto text = take("--rx-power-mode")) {
        station.selectReceiverPowerMode(enumeration<CBPowerMode>("--rx-power-mode", *text));
    }
    if (const auto text = take("--rx-power-w")) station.receiverPowerWatts = number("--rx-power-w", *text);
    if (const auto text = take("--beam-heading")) station.beamHeadingDegrees = number("--beam-heading", *text);
    if (const auto text = take("--dipole-axis-deg")) station.dipoleAxisBearingDegrees = number("--dipole-axis-deg", *text);
    if (const auto text = take("--units")) {
        if (*text == "imperial") {
            station.unitSystem = UnitSystem::imperial;
        } else if (*text == "metric") {
            station.unitSystem = UnitSystem::metric;
        } else {
            usageError("unknown value \"" + *text + "\" for --units");
        }
    }
    if (const auto text = take("--model")) station.predictionModel = predictionModel(*text);
    if (const auto text = take("--ground")) station.ground = enumeration<CBGround>("--ground", *text);
    if (const auto text = take("--climate")) station.climate = enumeration<CBRadioClimate>("--climate", *text);
    if (const auto text = take("--callsign")) station.callsign = *text;
    if (const auto text = take("--notes")) station.contactNotes = *text;
    if (const auto text = take("--calibration-db")) {
        station.calibrationDb = number("--calibration-db", *text);
        station.calibrationReportCount = 0;
        if (std::abs(station.calibrationDb) > maximumCalibrationDb) {
            usageError("--calibration-db needs a number from -60 to 60, not \"" + *text + "\"");
        }
    }

    options.saveProfileFile = take("--save-profile");
    options.geoJSONFile = take("--geojson");
    options.kmlFile = take("--kml");
    options.csvFile = take("--csv");
    options.reliefFile = take("--relief");
    options.rasterFile = take("--raster");
    options.rasterKmzFile = take("--raster-kmz");
    if (const auto text = take("--direction")) options.direction = enumeration<SignalDirection>("--direction", *text);
    if (const auto text = take("--raster-bands")) {
        if (*text != "one" && *text != "all") usageError("unknown value \"" + *text + "\" for --raster-bands");
        options.rasterAllDirections = *text == "all";
        if (options.rasterAllDirections && !options.rasterFile) usageError("--raster-bands all goes with --raster");
    }
    options.cacheDirectory = take("--cache-dir");
    if (const auto url = take("--tile-server")) {
        if (!isTileServerURL(*url)) {
            usageError("--tile-server needs an http:// or https:// URL ending in \"/\", not \"" + *url + "\"");
        }
        options.tileServerURL = url;
    }
    if (const auto text = take("--to")) {
        options.contactTarget = CoordinateParsing::parse(*text);
        if (!options.contactTarget) {
            usageError("--to needs \"LAT, LON\" with a latitude of -90 to 90 and a longitude of -180 to 180, not \""
                       + *text + "\"");
        }
    }
    options.pathCSVFile = take("--path-csv");
    if (const auto text = take("--relay-between")) {
        options.relayOther = CoordinateParsing::parse(*text);
        if (!options.relayOther) {
            usageError("--relay-between needs \"LAT, LON\" with a latitude of -90 to 90 and a longitude of -180 to "
                       "180, not \"" + *text + "\"");
        }
        CBStation relay;
        relay.selectCategory(CBSetupCategory::base);
        if (const auto file = take("--relay-setup")) {
            try {
                relay.apply(CBProfileDocument::read(*file).profile);
                if (const auto note = CBPatternFileReading::readStationPattern(relay)) options.notes.push_back(*note);
            } catch (const CBProfileError& error) {
                throw CommandLineError(std::string("Couldn't load the relay's profile: ") + error.what());
            }
        }
        options.relaySetup = relay.setup();
    } else if (take("--relay-setup")) {
        usageError("--relay-setup goes with --relay-between");
    }
    if (options.relayOther
        && (options.contactTarget || options.saveProfileFile || options.geoJSONFile || options.kmlFile
            || options.csvFile || options.reliefFile || options.reportsFile || options.rasterAllDirections)) {
        usageError("--relay-between finds a relay spot; --to, --save-profile, --geojson, --kml, --csv, --relief, "
                   "--reports and --raster-bands all go with other runs");
    }
    options.reportsFile = take("--reports");
    options.reportsCSVFile = take("--reports-csv");
    if (const auto field = take("--adif-signal")) {
        if (field->empty()) usageError("--adif-signal needs an ADIF field name");
        options.adifSignalField = *field;
    }
    if (!options.reportsFile && (options.reportsCSVFile || take("--adif-signal"))) {
        usageError("--reports-csv and --adif-signal go with --reports");
    }
    if (options.contactTarget && options.reportsFile) {
        usageError("--to checks one contact; --reports goes with a coverage run");
    }
    if (!options.contactTarget && (options.coverageSampling || options.pathCSVFile)) {
        usageError("--coverage-sampling and --path-csv go with --to");
    }
    if (options.contactTarget
        && (options.saveProfileFile || options.geoJSONFile || options.kmlFile || options.csvFile || options.reliefFile
            || options.rasterFile || options.rasterKmzFile)) {
        usageError("--to checks one contact; --save-profile, --geojson, --kml, --csv, --relief, --raster and "
                   "--raster-kmz go with a coverage run");
    }
    return options;
}

}  // namespace kestrova
