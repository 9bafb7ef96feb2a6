#pragma once

#include <string>
#include <string_view>

// Text placed in XML, as character data or inside a quoted attribute, so that
// the file stays well-formed whatever a user typed. Pure function: thread-safe.
namespace kestrova::XmlText {

// The five markup characters as entities. Control characters XML 1.0 cannot
// hold (those below U+0020 but tab, line feed and carriage return) are left
// out.
std::string escaped(std::string_view text);

} // namespace kestrova::XmlText
