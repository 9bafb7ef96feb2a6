/*
 * Escapes text byte by byte in one pass, so an ampersand it has written is not escaped again.
 */
#include "base/XmlText.h"

namespace kestrova::XmlText {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\t':
        case '\n':
        case '\r': out += c; break;
        default:
            // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be dropped
            // without the cast.
            if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
    }
    return out;
}

}  // namespace kestrova::XmlText
