#include "session/ContactAddress.h"

namespace kestrova {

std::string_view configuredContactAddress() { return KESTROVA_CONTACT_EMAIL; }

}  // namespace kestrova
