#pragma once

#include <string_view>

namespace kestrova {

// The address email drafts are sent to, fixed when the program is built
// (KESTROVA_CONTACT_EMAIL). A constant: thread-safe.
std::string_view configuredContactAddress();

}  // namespace kestrova
