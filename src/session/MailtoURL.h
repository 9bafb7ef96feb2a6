#pragma once

#include <optional>
#include <string>
#include <string_view>

// Builds mailto URLs for email drafts. Pure functions: thread-safe.
namespace kestrova::MailtoURL {

// Percent-encodes a text for a mailto query value. Unicode letters, marks and
// numbers and the four characters - . _ ~ are allowed; every other character
// becomes its UTF-8 bytes as %XX with upper-case hex digits. Letters outside ASCII
// cannot stand raw in a URL, so they too end up as their %XX UTF-8 bytes: the
// result holds only ASCII letters, digits, - . _ ~ and % escapes.
std::string percentEncoded(std::string_view text);

// "mailto:" + address + "?subject=" + encoded subject + "&body=" + encoded body.
// The address goes in verbatim (bytes outside ASCII escaped as in any URL); an
// address that cannot be part of a URL (blanks, control characters, quotes,
// angle brackets, a stray %, ...) gives none.
std::optional<std::string> make(std::string_view to, std::string_view subject, std::string_view body);

}  // namespace kestrova::MailtoURL
