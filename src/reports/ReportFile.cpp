#include "reports/ReportFile.h"

#include "base/AsciiText.h"
#include "reports/AdifReports.h"
#include "reports/GpxReports.h"
#include "reports/ReportCsv.h"

#include <fstream>
#include <ostream>
#include <system_error>

namespace kestrova {

std::ostream& operator<<(std::ostream& out, const ReportProblem& problem) {
    return out << problem.where << ": " << problem.why;
}

void ReportFile::add(SignalReport report) {
    if (reports.size() >= ReportFileLimits::maximumReports) {
        ++leftOutCount;
        return;
    }
    reports.push_back(std::move(report));
}

void ReportFile::addProblem(std::string where, std::string why) {
    ++problemCount;
    if (problems.size() < ReportFileLimits::maximumNamedProblems) problems.push_back({std::move(where), std::move(why)});
}

ReportFile readReports(std::string_view text, const std::filesystem::path& name, const ReportReadOptions& options) {
    if (text.size() > ReportFileLimits::maximumFileBytes) {
        throw ReportFileError("The file is larger than "
                              + std::to_string(ReportFileLimits::maximumFileBytes / (1024 * 1024))
                              + " MB; a file of signal reports is far smaller.");
    }
    if (text.find('\0') != std::string_view::npos) {
        throw ReportFileError("The file is not text (it holds NUL bytes); choose a CSV, ADIF or GPX file.");
    }
    const std::string ending = lowerAscii(name.extension().string());
    ReportFile file;
    if (ending == ".csv") {
        readReportCsv(text, file);
    } else if (ending == ".adi" || ending == ".adif") {
        readAdif(text, options.adifSignalField, file);
    } else if (ending == ".gpx") {
        readGpx(text, file);
    } else {
        throw ReportFileError("Signal reports are read from .csv, .adi, .adif or .gpx files, not \""
                              + name.filename().string() + "\".");
    }
    return file;
}

ReportFile readReportFile(const std::filesystem::path& path, const ReportReadOptions& options) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw ReportFileError("Couldn't read \"" + path.string() + "\": " + error.message() + ".");
    if (size > ReportFileLimits::maximumFileBytes) {
        throw ReportFileError("\"" + path.filename().string() + "\" is larger than "
                              + std::to_string(ReportFileLimits::maximumFileBytes / (1024 * 1024))
                              + " MB; a file of signal reports is far smaller.");
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that grew since its size was taken is read to that size only.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        throw ReportFileError("Couldn't read \"" + path.string() + "\".");
    }
    return readReports(text, path, options);
}

std::string reportFileSummary(const ReportFile& file) {
    std::string text = std::to_string(file.reports.size()) + (file.reports.size() == 1 ? " report" : " reports")
                       + " read";
    if (file.leftOutCount > 0) {
        text += "; " + std::to_string(file.leftOutCount) + " more left out beyond the first "
                + std::to_string(ReportFileLimits::maximumReports);
    }
    if (file.problemCount > 0) {
        text += "; " + std::to_string(file.problemCount) + (file.problemCount == 1 ? " entry" : " entries")
                + " skipped";
        const char* separator = ": ";
        for (const ReportProblem& problem : file.problems) {
            text += separator + problem.where + ": " + problem.why;
            separator = "; ";
        }
        if (file.problemCount > file.problems.size()) {
            text += "; and " + std::to_string(file.problemCount - file.problems.size()) + " more";
        }
    }
    return text;
}

}  // namespace kestrova
