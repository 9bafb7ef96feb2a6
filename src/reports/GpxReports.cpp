#include "reports/GpxReports.h"

#include "reports/FieldText.h"
#include "reports/SignalReading.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

namespace kestrova {

namespace {

// Longer than any waypoint's start tag.
constexpr std::size_t maximumWaypointTagBytes = 1024;

// Character data with XML's five entities and CDATA sections resolved; other
// references are kept as written.
std::string characterData(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        if (text.substr(0, 9) == "<![CDATA[") {
            const std::size_t end = text.find("]]>");
            out += text.substr(9, end == std::string_view::npos ? std::string_view::npos : end - 9);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 3);
            continue;
        }
        bool replaced = false;
        for (const auto& [entity, character] : {std::pair{"&amp;", '&'}, std::pair{"&lt;", '<'},
                                                std::pair{"&gt;", '>'}, std::pair{"&quot;", '"'},
                                                std::pair{"&apos;", '\''}}) {
            const std::string_view name(entity);
            if (text.substr(0, name.size()) == name) {
                out += character;
                text.remove_prefix(name.size());
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text.front();
            text.remove_prefix(1);
        }
    }
    return std::string(FieldText::trimmed(out));
}

// The text of the first <element>…</element> inside `body`.
std::string elementText(std::string_view body, std::string_view element) {
    const std::string open = "<" + std::string(element) + ">";
    const std::string close = "</" + std::string(element) + ">";
    const std::size_t start = body.find(open);
    if (start == std::string_view::npos) return {};
    const std::size_t end = body.find(close, start);
    if (end == std::string_view::npos) return {};
    return characterData(body.substr(start + open.size(), end - start - open.size()));
}

// The value of attribute `name` in a start tag, quoted with ' or ".
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n'
                                           || tag[at - 1] == '\r');
        std::size_t equals = at + name.size();
        while (equals < tag.size() && tag[equals] == ' ') ++equals;
        if (!startsWord || equals >= tag.size() || tag[equals] != '=') continue;
        std::size_t quote = equals + 1;
        while (quote < tag.size() && tag[quote] == ' ') ++quote;
        if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) return std::nullopt;
        const std::size_t end = tag.find(tag[quote], quote + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(quote + 1, end - quote - 1);
    }
    return std::nullopt;
}

std::optional<SignalReport> waypoint(std::string_view tag, std::string_view body, std::string& why) {
    const auto latitude = FieldText::number(attribute(tag, "lat").value_or(""));
    const auto longitude = FieldText::number(attribute(tag, "lon").value_or(""));
    if (!latitude || !longitude || *latitude < -90.0 || *latitude > 90.0 || *longitude < -180.0
        || *longitude > 180.0) {
        why = "no valid lat and lon";
        return std::nullopt;
    }
    SignalReport report;
    report.position = {*latitude, *longitude};
    report.name = elementText(body, "name");
    report.time = elementText(body, "time");
    const std::string description = elementText(body, "desc");
    const std::string comment = elementText(body, "cmt");
    std::optional<SignalReading::Observation> reading;
    for (const std::string* text : std::initializer_list<const std::string*>{&report.name, &description, &comment}) {
        if ((reading = SignalReading::readingInText(*text))) break;
    }
    if (!reading) {
        why = "no reading in its name, description or comment";
        return std::nullopt;
    }
    report.observedDbm = reading->dbm;
    report.heard = reading->heard;
    report.notes = !description.empty() ? description : comment;
    return report;
}

}  // namespace

void readGpx(std::string_view text, ReportFile& file) {
    if (text.find("<gpx") == std::string_view::npos) {
        throw ReportFileError("The GPX file holds no <gpx> element.");
    }
    std::size_t number = 0;
    std::size_t close = 0;
    for (std::size_t at = text.find("<wpt"); at != std::string_view::npos; at = text.find("<wpt", at + 1)) {
        const std::size_t after = at + 4;
        if (after < text.size() && text[after] != ' ' && text[after] != '\t' && text[after] != '\n'
            && text[after] != '\r' && text[after] != '>' && text[after] != '/') {
            continue;
        }
        const std::string where = "waypoint " + std::to_string(++number);
        // Looked for within a tag's length only, so that a file of unclosed tags stays linear.
        const std::size_t tagLength = text.substr(at, maximumWaypointTagBytes).find('>');
        if (tagLength == std::string_view::npos) {
            file.addProblem(where, "its tag has no closing \">\"");
            continue;
        }
        const std::size_t tagEnd = at + tagLength;
        const std::string_view tag = text.substr(at, tagLength + 1);
        std::string_view body;
        if (tag.size() < 2 || tag[tag.size() - 2] != '/') {
            // The end tag is looked for again only once passed, and never again once missing.
            if (close != std::string_view::npos && close < tagEnd) close = text.find("</wpt>", tagEnd);
            const std::size_t end = std::min(close, text.find("<wpt", tagEnd));
            body = text.substr(tagEnd + 1, end == std::string_view::npos ? std::string_view::npos : end - tagEnd - 1);
        }
        std::string why;
        if (auto report = waypoint(tag, body, why)) {
            report->source = where;
            file.add(std::move(*report));
        } else {
            file.addProblem(where, why);
        }
    }
}

}  // namespace kestrova
