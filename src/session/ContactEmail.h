#pragma once

#include "engine/CoverageResult.h"
#include "engine/DirectedCoverage.h"
#include "session/CBStation.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The email draft that sends a station's summary to the maker: a mailto URL, or
// the text that tells the user why there is none. Plain value: safe to copy
// between threads.
struct ContactEmailDraft {
    std::optional<std::string> url;
    std::optional<std::string> refusal;  // set exactly when url is not

    friend bool operator==(const ContactEmailDraft&, const ContactEmailDraft&) = default;
};

// Pure functions: thread-safe.
namespace ContactEmail {

// "Kestrova results", followed by " — " and the callsign when there is one
// (blanks count as a callsign).
std::string subject(std::string_view callsign);

// The draft addressed to `address` with the station's summary (notes included) as
// its body. Refused without a valid station location, or when no URL can be made.
ContactEmailDraft draft(const CBStation& station, const std::optional<CoverageResult>& result,
                        std::string_view address);

// The same with the reach heard, talking back and both ways (CBStation::summaryText).
ContactEmailDraft draft(const CBStation& station, const DirectedCoverage& coverage, std::string_view address);

// The error shown when the system could not hand a draft to a mail client: it
// says so and names the address to write to instead.
std::string notOpenedMessage(std::string_view address);

}  // namespace ContactEmail

}  // namespace kestrova
