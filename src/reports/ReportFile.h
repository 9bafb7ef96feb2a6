#pragma once

#include "reports/SignalReport.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// How much of a file of reports is read and kept, so that any file leaves the
// program's memory bounded.
namespace ReportFileLimits {
inline constexpr std::uintmax_t maximumFileBytes = 32u * 1024u * 1024u;
inline constexpr std::size_t maximumReports = 5000;
inline constexpr std::size_t maximumNamedProblems = 200;
inline constexpr std::size_t maximumLineBytes = 4096;
}  // namespace ReportFileLimits

// A row, record or waypoint that gave no report: where the file holds it and why.
struct ReportProblem {
    std::string where;
    std::string why;

    friend bool operator==(const ReportProblem&, const ReportProblem&) = default;
};

std::ostream& operator<<(std::ostream& out, const ReportProblem& problem);

// What a file of reports gave: the reports (at most maximumReports, the rest
// counted in leftOutCount), and every row that gave none, counted, the first
// maximumNamedProblems of them named. Plain value: safe to copy between
// threads; the member functions keep those bounds.
struct ReportFile {
    std::vector<SignalReport> reports;
    std::vector<ReportProblem> problems;
    std::size_t problemCount = 0;
    std::size_t leftOutCount = 0;

    void add(SignalReport report);
    void addProblem(std::string where, std::string why);
};

// A file that gives no reports at all: not readable, too large, not text, not
// of a known format or without the columns reports need. what() is the sentence
// shown to the user. Immutable value.
class ReportFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The readers' options: the ADIF field that holds the received signal.
struct ReportReadOptions {
    std::string adifSignalField = "RST_RCVD";
};

// Reads reports from `text` in the format the file name's ending names: .csv,
// .adi or .adif, .gpx (in any case). Throws ReportFileError for another ending,
// text longer than maximumFileBytes, text holding NUL bytes (binary), or a file
// the reader refuses as a whole. Pure: thread-safe.
ReportFile readReports(std::string_view text, const std::filesystem::path& name, const ReportReadOptions& options = {});

// Reads the file at `path` as readReports does, refusing one larger than
// maximumFileBytes before reading it. Throws ReportFileError, also for a file
// that can't be read. Safe from any thread.
ReportFile readReportFile(const std::filesystem::path& path, const ReportReadOptions& options = {});

// "12 reports read; 3 rows skipped: line 4: no position; ..." for the user: how
// many were read, how many not and why (the named ones), and how many were left
// out beyond the limit.
std::string reportFileSummary(const ReportFile& file);

}  // namespace kestrova
