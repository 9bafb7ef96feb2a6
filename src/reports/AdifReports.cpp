#include "reports/AdifReports.h"

#include "base/AsciiText.h"
#include "reports/AdifAngle.h"
#include "reports/FieldText.h"
#include "reports/Maidenhead.h"
#include "reports/SignalReading.h"

#include <charconv>
#include <map>
#include <optional>
#include <string>

namespace kestrova {

namespace {

// Longer than any ADIF field name with its length and type.
constexpr std::size_t maximumAdifTagBytes = 128;

// One record's fields by upper-case name, and the first fault met in it.
struct Record {
    std::map<std::string, std::string, std::less<>> fields;
    std::string fault;

    std::string_view field(std::string_view name) const {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string_view{} : FieldText::trimmed(found->second);
    }
};

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::optional<std::size_t> length(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The record's report, or why it gives none.
std::optional<SignalReport> report(const Record& record, std::string_view signalField, std::string& why) {
    SignalReport report;
    report.heard = true;
    const auto latitude = AdifAngle::latitude(record.field("LAT"));
    const auto longitude = AdifAngle::longitude(record.field("LON"));
    if (latitude && longitude) {
        report.position = {*latitude, *longitude};
    } else if (const auto square = maidenheadSquare(record.field("GRIDSQUARE"))) {
        report.position = square->centre;
        report.positionUncertaintyMeters = square->halfDiagonalMeters;
    } else if (!record.field("GRIDSQUARE").empty()) {
        why = "GRIDSQUARE " + FieldText::quoted(record.field("GRIDSQUARE")) + " is not a Maidenhead locator";
        return std::nullopt;
    } else if (!record.field("LAT").empty() || !record.field("LON").empty()) {
        why = "LAT " + FieldText::quoted(record.field("LAT")) + " and LON " + FieldText::quoted(record.field("LON"))
              + " are not a position";
        return std::nullopt;
    } else {
        why = "no position (LAT and LON, or GRIDSQUARE)";
        return std::nullopt;
    }
    if (const std::string_view signal = record.field(upper(signalField)); !signal.empty()) {
        report.observedDbm = SignalReading::rstDbm(signal);
        if (!report.observedDbm) report.observedDbm = SignalReading::sMeterDbm(signal);
        if (!report.observedDbm) report.observedDbm = SignalReading::dbmLevel(signal);
        if (!report.observedDbm) {
            why = upper(signalField) + " " + FieldText::quoted(signal) + " is not a signal report";
            return std::nullopt;
        }
    }
    report.name = record.field("CALL");
    const std::string_view date = record.field("QSO_DATE");
    const std::string_view time = record.field("TIME_ON");
    report.time = std::string(date) + (!date.empty() && !time.empty() ? " " : "") + std::string(time);
    report.notes = record.field("COMMENT");
    return report;
}

}  // namespace

void readAdif(std::string_view text, std::string_view signalField, ReportFile& file) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t at = 0;
    // A file that starts with a field has no header; otherwise everything up to <EOH> is.
    if (FieldText::trimmed(text).substr(0, 1) != "<") {
        const std::string lower = lowerAscii(text);
        const std::size_t header = lower.find("<eoh>");
        if (header == std::string::npos) {
            throw ReportFileError("The ADIF file has a header without <EOH>, so it holds no records.");
        }
        at = header + 5;
    }
    Record record;
    std::size_t recordNumber = 1;
    const auto endRecord = [&] {
        const std::string where = "record " + std::to_string(recordNumber++);
        std::string why = record.fault;
        std::optional<SignalReport> made;
        if (why.empty()) made = report(record, signalField, why);
        if (made) {
            made->source = where;
            file.add(std::move(*made));
        } else {
            file.addProblem(where, why);
        }
        record = {};
    };
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        if (open == std::string_view::npos) break;
        // Looked for within a tag's length only, so that a file of '<' stays linear.
        const std::size_t closeInWindow = text.substr(open, maximumAdifTagBytes).find('>');
        if (closeInWindow == std::string_view::npos) {
            if (record.fault.empty()) record.fault = "a field's tag has no closing \">\"";
            at = open + 1;
            continue;
        }
        const std::size_t close = open + closeInWindow;
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        at = close + 1;
        const std::string name = upper(tag.substr(0, tag.find(':')));
        if (name == "EOR") {
            endRecord();
            continue;
        }
        if (name == "EOH" || tag.find(':') == std::string_view::npos) continue;
        std::string_view lengthText = tag.substr(tag.find(':') + 1);
        lengthText = lengthText.substr(0, lengthText.find(':'));
        const auto bytes = length(lengthText);
        if (!bytes) {
            if (record.fault.empty()) {
                record.fault = "field " + FieldText::quoted(name) + " has the length " + FieldText::quoted(lengthText);
            }
            continue;
        }
        if (*bytes > text.size() - at) {
            if (record.fault.empty()) {
                record.fault = "field " + FieldText::quoted(name) + " claims " + std::to_string(*bytes) + " characters, past the end";
            }
            break;
        }
        record.fields[name] = std::string(text.substr(at, *bytes));
        at += *bytes;
    }
    // A last record without <EOR> still counts when it holds anything.
    if (!record.fields.empty() || !record.fault.empty()) endRecord();
}

}  // namespace kestrova
