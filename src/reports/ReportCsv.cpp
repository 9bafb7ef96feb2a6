#include "reports/ReportCsv.h"

#include "base/AsciiText.h"
#include "geodesy/CoordinateParsing.h"
#include "reports/FieldText.h"
#include "reports/SignalReading.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

namespace {

// The fields of one line; nothing for a quote left open.
std::optional<std::vector<std::string>> fields(std::string_view line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                out.back() += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    if (quoted) return std::nullopt;
    return out;
}

// The column index of each known name in the header.
class Columns {
public:
    explicit Columns(const std::vector<std::string>& header) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            indices_.emplace(lowerAscii(FieldText::trimmed(header[i])), i);
        }
    }

    bool has(const char* name) const { return indices_.count(name) != 0; }

    std::string_view field(const std::vector<std::string>& row, const char* name) const {
        const auto found = indices_.find(name);
        if (found == indices_.end() || found->second >= row.size()) return {};
        return FieldText::trimmed(row[found->second]);
    }

private:
    std::map<std::string, std::size_t, std::less<>> indices_;
};

// The row's report, or why it gives none.
struct RowOutcome {
    std::optional<SignalReport> report;
    std::string why;
};

RowOutcome row(const Columns& columns, const std::vector<std::string>& values) {
    SignalReport report;
    if (columns.has("coordinates")) {
        const std::string_view text = columns.field(values, "coordinates");
        const auto position = CoordinateParsing::parse(text);
        if (!position) return {std::nullopt, "coordinates " + FieldText::quoted(text) + " are not a valid position"};
        report.position = *position;
    } else {
        const auto latitude = FieldText::number(columns.field(values, "lat"));
        const auto longitude = FieldText::number(columns.field(values, "lon"));
        if (!latitude || *latitude < -90.0 || *latitude > 90.0) {
            return {std::nullopt,
                    "lat " + FieldText::quoted(columns.field(values, "lat")) + " is not a latitude from -90 to 90"};
        }
        if (!longitude || *longitude < -180.0 || *longitude > 180.0) {
            return {std::nullopt,
                    "lon " + FieldText::quoted(columns.field(values, "lon")) + " is not a longitude from -180 to 180"};
        }
        report.position = {*latitude, *longitude};
    }
    if (const std::string_view text = columns.field(values, "dbm"); !text.empty()) {
        report.observedDbm = SignalReading::dbmLevel(text);
        if (!report.observedDbm) return {std::nullopt, "dbm " + FieldText::quoted(text) + " is not a level in dBm"};
    }
    if (const std::string_view text = columns.field(values, "s_meter"); !text.empty() && !report.observedDbm) {
        report.observedDbm = SignalReading::sMeterDbm(text);
        if (!report.observedDbm) {
            return {std::nullopt, "s_meter " + FieldText::quoted(text) + " is not an S-meter reading"};
        }
    }
    if (const std::string_view text = columns.field(values, "heard"); !text.empty()) {
        report.heard = SignalReading::heardAnswer(text);
        if (!report.heard) return {std::nullopt, "heard " + FieldText::quoted(text) + " is not yes or no"};
    }
    if (!report.observedDbm && !report.heard) return {std::nullopt, "no reading (dbm, s_meter or heard)"};
    if (const std::string_view text = columns.field(values, "rx_height_m"); !text.empty()) {
        report.receiverHeightMeters = FieldText::number(text);
        if (!report.receiverHeightMeters || *report.receiverHeightMeters < 0.0) {
            return {std::nullopt, "rx_height_m " + FieldText::quoted(text) + " is not a height in metres"};
        }
    }
    report.name = columns.field(values, "name");
    report.time = columns.field(values, "time");
    report.notes = columns.field(values, "notes");
    return {report, {}};
}

}  // namespace

void readReportCsv(std::string_view text, ReportFile& file) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::optional<Columns> columns;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = FieldText::trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber);
        if (line.empty()) continue;
        if (line.size() > ReportFileLimits::maximumLineBytes) {
            if (!columns) throw ReportFileError("The CSV file's header row is too long to be a header.");
            file.addProblem(where, "longer than " + std::to_string(ReportFileLimits::maximumLineBytes) + " bytes");
            continue;
        }
        const auto values = fields(line);
        if (!columns) {
            if (!values) throw ReportFileError("The CSV file's header row leaves a quote open.");
            columns.emplace(*values);
            if (!columns->has("coordinates") && !(columns->has("lat") && columns->has("lon"))) {
                throw ReportFileError("The CSV file needs lat and lon columns (or one coordinates column).");
            }
            if (!columns->has("dbm") && !columns->has("s_meter") && !columns->has("heard")) {
                throw ReportFileError("The CSV file needs a dbm, s_meter or heard column.");
            }
            continue;
        }
        if (!values) {
            file.addProblem(where, "a quote is left open");
            continue;
        }
        RowOutcome outcome = row(*columns, *values);
        if (!outcome.report) {
            file.addProblem(where, outcome.why);
            continue;
        }
        outcome.report->source = where;
        file.add(std::move(*outcome.report));
    }
    if (!columns) throw ReportFileError("The CSV file is empty: it needs a header row and a row per report.");
}

}  // namespace kestrova
