#include "session/CBProfile.h"

#include "base/RawValue.h"
#include "session/CBProfileError.h"
#include "session/InternetTimestamp.h"
#include "session/JsonText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace kestrova {

namespace {

using Json = nlohmann::json;

// ---- writing ----

Json finiteNumber(const char* key, double value) {
    if (!std::isfinite(value)) {
        throw CBProfileError("The value of \"" + std::string(key) + "\" is not a finite number (" +
                             std::string(std::isnan(value) ? "NaN" : "infinity") + ") and can't be saved.");
    }
    return value;
}

Json metricsJson(const std::vector<CBProfile::BandMetric>& metrics) {
    Json array = Json::array();
    for (const auto& metric : metrics) {
        array.push_back(Json{{"bandLabel", metric.bandLabel},
                             {"maxRangeKm", finiteNumber("bandMetrics.maxRangeKm", metric.maxRangeKm)},
                             {"averageRangeKm", finiteNumber("bandMetrics.averageRangeKm", metric.averageRangeKm)}});
    }
    return array;
}

// ---- reading ----

// Strips nlohmann's "[json.exception.parse_error.101] " tag from a message.
std::string withoutExceptionTag(const std::string& message) {
    if (!message.empty() && message.front() == '[') {
        const auto close = message.find("] ");
        if (close != std::string::npos) return message.substr(close + 2);
    }
    return message;
}

class Reader {
public:
    Reader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    // The member, or nullptr when it is absent or null.
    const Json* optional(const char* key) const {
        const auto found = object_.find(key);
        if (found == object_.end() || found->is_null()) return nullptr;
        return &*found;
    }

    const Json& required(const char* key) const {
        const auto found = object_.find(key);
        if (found == object_.end()) throw CBProfileError("The key \"" + name(key) + "\" is missing.");
        return *found;
    }

    std::string text(const char* key) const { return textOf(key, required(key)); }
    double number(const char* key) const { return numberOf(key, required(key)); }

    std::string textOf(const char* key, const Json& value) const {
        if (!value.is_string()) wrongType(key, "a string");
        return value.get<std::string>();
    }

    double numberOf(const char* key, const Json& value) const {
        if (!value.is_number()) wrongType(key, "a number");
        return value.get<double>();
    }

    std::int64_t wholeNumber(const char* key) const {
        const Json& value = required(key);
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                wrongType(key, "a whole number that fits in 64 bits");
            }
            return static_cast<std::int64_t>(value.get<std::uint64_t>());
        }
        if (value.is_number_integer()) return value.get<std::int64_t>();
        if (value.is_number_float()) {
            const double d = value.get<double>();
            if (d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18) return static_cast<std::int64_t>(d);
        }
        wrongType(key, "a whole number");
    }

    template <typename E>
    E enumeration(const char* key) const {
        return enumerationOf<E>(key, required(key));
    }

    template <typename E>
    E enumerationOf(const char* key, const Json& value) const {
        const std::string raw = textOf(key, value);
        const auto parsed = fromRawValue<E>(raw);
        if (!parsed) unknownValue(key, raw);
        return *parsed;
    }

    std::chrono::sys_seconds timestamp(const char* key) const {
        const std::string raw = text(key);
        const auto parsed = InternetTimestamp::parse(raw);
        if (!parsed) {
            throw CBProfileError("The value of \"" + name(key) + "\" must be a date and time of the form " +
                                 "YYYY-MM-DDTHH:MM:SSZ, not " + Json(raw).dump() + ".");
        }
        return *parsed;
    }

    std::string name(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

    [[noreturn]] void wrongType(const char* key, const char* expected) const {
        throw CBProfileError("The value of \"" + name(key) + "\" must be " + expected + ".");
    }

    [[noreturn]] void unknownValue(const char* key, const std::string& raw) const {
        throw CBProfileError(Json(raw).dump(-1, ' ', false, Json::error_handler_t::replace) +
                             " is not a valid value for \"" + name(key) + "\".");
    }

private:
    const Json& object_;
    std::string path_;
};

std::vector<CBProfile::BandMetric> readMetrics(const Reader& profile, const Json& value) {
    if (!value.is_array()) profile.wrongType("bandMetrics", "an array");
    std::vector<CBProfile::BandMetric> metrics;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string path = "bandMetrics[" + std::to_string(i) + "]";
        if (!value[i].is_object()) throw CBProfileError("The value of \"" + path + "\" must be an object.");
        const Reader item(value[i], path);
        metrics.push_back({item.text("bandLabel"), item.number("maxRangeKm"), item.number("averageRangeKm")});
    }
    return metrics;
}

}  // namespace

std::string CBProfile::encoded() const {
    std::string savedAtText;
    try {
        savedAtText = InternetTimestamp::format(savedAt);
    } catch (const std::domain_error& error) {
        throw CBProfileError(std::string("The value of \"savedAt\" can't be saved: ") + error.what() + ".");
    }
    Json json{
        {"name", name},
        {"savedAt", savedAtText},
        {"latitude", finiteNumber("latitude", latitude)},
        {"longitude", finiteNumber("longitude", longitude)},
        {"category", std::string(rawValue(category))},
        {"antennaID", antennaID},
        {"customLengthMeters", finiteNumber("customLengthMeters", customLengthMeters)},
        {"customGainDbi", finiteNumber("customGainDbi", customGainDbi)},
        {"gainBasis", std::string(rawValue(gainBasis))},
        {"mountHeightMeters", finiteNumber("mountHeightMeters", mountHeightMeters)},
        {"powerMode", std::string(rawValue(powerMode))},
        {"powerWatts", finiteNumber("powerWatts", powerWatts)},
        {"channelNumber", channelNumber},
        {"maxRangeKm", finiteNumber("maxRangeKm", maxRangeKm)},
        {"receiverHeightMeters", finiteNumber("receiverHeightMeters", receiverHeightMeters)},
        {"receiverGainDbi", finiteNumber("receiverGainDbi", receiverGainDbi)},
        {"unitSystem", std::string(rawValue(unitSystem))},
        {"callsign", callsign},
    };
    if (receiverPolarization) json["receiverPolarization"] = std::string(rawValue(*receiverPolarization));
    if (dipoleAxisBearingDegrees) {
        json["dipoleAxisBearingDegrees"] = finiteNumber("dipoleAxisBearingDegrees", *dipoleAxisBearingDegrees);
    }
    if (calibrationDb) json["calibrationDb"] = finiteNumber("calibrationDb", *calibrationDb);
    if (calibrationReportCount) json["calibrationReportCount"] = *calibrationReportCount;
    if (bandMetrics) json["bandMetrics"] = metricsJson(*bandMetrics);
    if (predictionModel) json["predictionModel"] = std::string(rawValue(*predictionModel));
    if (ground) json["ground"] = std::string(rawValue(*ground));
    if (radioClimate) json["radioClimate"] = std::string(rawValue(*radioClimate));
    if (patternFile) json["patternFile"] = *patternFile;
    if (beamHeadingDegrees) json["beamHeadingDegrees"] = finiteNumber("beamHeadingDegrees", *beamHeadingDegrees);
    if (bandPlan) json["bandPlan"] = *bandPlan;
    if (channelSet) json["channelSet"] = *channelSet;
    if (receiverPowerMode) json["receiverPowerMode"] = std::string(rawValue(*receiverPowerMode));
    if (receiverPowerWatts) json["receiverPowerWatts"] = finiteNumber("receiverPowerWatts", *receiverPowerWatts);
    try {
        return JsonText::pretty(json);
    } catch (const Json::exception& error) {
        throw CBProfileError("A text in the profile can't be saved: " + withoutExceptionTag(error.what()));
    }
}

CBProfile CBProfile::decoded(std::string_view text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {
        throw CBProfileError("The file isn't valid JSON: " + withoutExceptionTag(error.what()));
    }
    if (!json.is_object()) throw CBProfileError("The file doesn't hold a JSON object.");

    const Reader reader(json, "");
    CBProfile profile;
    profile.name = reader.text("name");
    profile.savedAt = reader.timestamp("savedAt");
    profile.latitude = reader.number("latitude");
    profile.longitude = reader.number("longitude");
    profile.category = reader.enumeration<CBSetupCategory>("category");
    profile.antennaID = reader.text("antennaID");
    profile.customLengthMeters = reader.number("customLengthMeters");
    profile.customGainDbi = reader.number("customGainDbi");
    profile.gainBasis = reader.enumeration<CBGainBasis>("gainBasis");
    profile.mountHeightMeters = reader.number("mountHeightMeters");
    profile.powerMode = reader.enumeration<CBPowerMode>("powerMode");
    profile.powerWatts = reader.number("powerWatts");
    profile.channelNumber = reader.wholeNumber("channelNumber");
    profile.maxRangeKm = reader.number("maxRangeKm");
    profile.receiverHeightMeters = reader.number("receiverHeightMeters");
    profile.receiverGainDbi = reader.number("receiverGainDbi");
    profile.unitSystem = reader.enumeration<UnitSystem>("unitSystem");
    profile.callsign = reader.text("callsign");
    if (const Json* value = reader.optional("receiverPolarization")) {
        profile.receiverPolarization = reader.enumerationOf<CBPolarization>("receiverPolarization", *value);
    }
    if (const Json* value = reader.optional("dipoleAxisBearingDegrees")) {
        profile.dipoleAxisBearingDegrees = reader.numberOf("dipoleAxisBearingDegrees", *value);
    }
    if (const Json* value = reader.optional("calibrationDb")) {
        profile.calibrationDb = reader.numberOf("calibrationDb", *value);
    }
    if (reader.optional("calibrationReportCount")) {
        profile.calibrationReportCount = reader.wholeNumber("calibrationReportCount");
    }
    if (const Json* value = reader.optional("bandMetrics")) profile.bandMetrics = readMetrics(reader, *value);
    if (const Json* value = reader.optional("predictionModel")) {
        profile.predictionModel = reader.enumerationOf<CBPredictionModel>("predictionModel", *value);
    }
    if (const Json* value = reader.optional("ground")) profile.ground = reader.enumerationOf<CBGround>("ground", *value);
    if (const Json* value = reader.optional("radioClimate")) {
        profile.radioClimate = reader.enumerationOf<CBRadioClimate>("radioClimate", *value);
    }
    if (const Json* value = reader.optional("patternFile")) profile.patternFile = reader.textOf("patternFile", *value);
    if (const Json* value = reader.optional("beamHeadingDegrees")) {
        profile.beamHeadingDegrees = reader.numberOf("beamHeadingDegrees", *value);
    }
    if (const Json* value = reader.optional("bandPlan")) profile.bandPlan = reader.textOf("bandPlan", *value);
    if (const Json* value = reader.optional("channelSet")) profile.channelSet = reader.textOf("channelSet", *value);
    if (const Json* value = reader.optional("receiverPowerMode")) {
        profile.receiverPowerMode = reader.enumerationOf<CBPowerMode>("receiverPowerMode", *value);
    }
    if (const Json* value = reader.optional("receiverPowerWatts")) {
        profile.receiverPowerWatts = reader.numberOf("receiverPowerWatts", *value);
    }
    return profile;
}

}  // namespace kestrova
