#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// The text with A-Z turned to a-z and every other byte kept: the same in any
// process locale. Pure: thread-safe.
std::string lowerAscii(std::string_view text);

}  // namespace kestrova
