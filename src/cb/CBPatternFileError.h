#pragma once

#include <stdexcept>
#include <string>

namespace kestrova {

// Why a pattern file can't be used, as one clause for the user ("line 3: the
// field -0.2 is negative"); the reader of the file puts its name before it.
// Plain exception value.
class CBPatternFileError : public std::runtime_error {
public:
    explicit CBPatternFileError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace kestrova
