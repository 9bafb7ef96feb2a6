#include "session/ContactEmail.h"

#include "session/MailtoURL.h"

namespace kestrova::ContactEmail {

std::string subject(std::string_view callsign) {
    std::string text = "Kestrova results";
    if (!callsign.empty()) text.append(" \u2014 ").append(callsign);
    return text;
}

namespace {

ContactEmailDraft draftOf(const CBStation& station, const std::optional<std::string>& body, std::string_view address) {
    if (!body) return {std::nullopt, "Enter a valid location before emailing results."};
    auto url = MailtoURL::make(address, subject(station.callsign), *body);
    if (!url) return {std::nullopt, "Couldn't build the email draft."};
    return {std::move(url), std::nullopt};
}

}  // namespace

ContactEmailDraft draft(const CBStation& station, const std::optional<CoverageResult>& result,
                        std::string_view address) {
    return draftOf(station, station.summaryText(result), address);
}

ContactEmailDraft draft(const CBStation& station, const DirectedCoverage& coverage, std::string_view address) {
    return draftOf(station, station.summaryText(coverage), address);
}

std::string notOpenedMessage(std::string_view address) {
    return "Couldn't open your mail app. Please email your results to " + std::string(address) + " yourself.";
}

}  // namespace kestrova::ContactEmail
