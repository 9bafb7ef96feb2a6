#include "session/MailtoURL.h"

namespace kestrova::MailtoURL {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

bool isAsciiAlphanumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isHexDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

void appendEscaped(std::string& out, unsigned char byte) {
    out += '%';
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0x0F];
}

// Characters a URL can carry as they are (RFC 3986 reserved and unreserved sets).
bool mayStandInURL(unsigned char c) {
    if (isAsciiAlphanumeric(c)) return true;
    for (const char allowed : std::string_view("-._~:/?#[]@!$&'()*+,;=")) {
        if (c == static_cast<unsigned char>(allowed)) return true;
    }
    return false;
}

}  // namespace

std::string percentEncoded(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Non-ASCII bytes are escaped whatever character they belong to: symbols and
        // punctuation by the encoding rule, letters, marks and numbers because a URL
        // only carries them as UTF-8 escapes.
        if (isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

std::optional<std::string> make(std::string_view to, std::string_view subject, std::string_view body) {
    std::string url = "mailto:";
    for (std::size_t i = 0; i < to.size(); ++i) {
        const auto c = static_cast<unsigned char>(to[i]);
        if (c >= 0x80) {
            appendEscaped(url, c);
        } else if (c == '%') {
            if (i + 2 >= to.size() || !isHexDigit(static_cast<unsigned char>(to[i + 1])) ||
                !isHexDigit(static_cast<unsigned char>(to[i + 2]))) {
                return std::nullopt;
            }
            url += '%';
        } else if (mayStandInURL(c)) {
            url += static_cast<char>(c);
        } else {
            return std::nullopt;
        }
    }
    url += "?subject=";
    url += percentEncoded(subject);
    url += "&body=";
    url += percentEncoded(body);
    return url;
}

}  // namespace kestrova::MailtoURL
