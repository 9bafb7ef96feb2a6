#include "session/CsvText.h"

#include <cstdint>

namespace kestrova::CsvText {

namespace {

[[noreturn]] void fail(std::size_t line, const std::string& what) {
    throw CsvError("line " + std::to_string(line) + ": " + what);
}

// The byte length of the UTF-8 sequence at `at`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[at + k]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(k) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

// Refuses text that is not UTF-8 before any of it is read as fields.
void requireUtf8(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        throw CsvError("line 1: the text is UTF-16; save it as UTF-8");
    }
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\0') fail(line, "a NUL byte (is the text UTF-16? save it as UTF-8)");
        if (text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) ++line;
        const std::size_t length = utf8Length(text, at);
        if (length == 0) fail(line, "the text is not UTF-8; save it as UTF-8");
        at += length;
    }
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Reads records from text already known to be UTF-8.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::vector<Record> records() {
        std::vector<Record> out;
        while (at_ < text_.size()) {
            Record record{line_, {}};
            do {
                record.fields.push_back(nextField());
            } while (at_ < text_.size() && text_[at_++] == ',');
            if (at_ > 0 && text_[at_ - 1] == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
            ++line_;
            bool empty = true;
            for (const auto& value : record.fields) empty = empty && value.empty();
            if (!empty) out.push_back(std::move(record));
        }
        return out;
    }

private:
    // The field at `at_`, leaving `at_` on the separator or line end after it.
    std::string nextField() {
        while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
        if (at_ < text_.size() && text_[at_] == '"') return quotedField();
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && !isLineEnd(text_[at_])) ++at_;
        std::size_t end = at_;
        while (end > start && isBlank(text_[end - 1])) --end;
        if (end - start > maxFieldBytes) tooLong(line_);
        return std::string(text_.substr(start, end - start));
    }

    std::string quotedField() {
        const std::size_t openedOn = line_;
        std::string value;
        for (++at_;; ++at_) {
            if (at_ >= text_.size()) fail(openedOn, "a quoted field is not closed");
            const char c = text_[at_];
            if (c == '"') {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    ++at_;
                } else {
                    break;
                }
            } else if (c == '\n' || (c == '\r' && (at_ + 1 == text_.size() || text_[at_ + 1] != '\n'))) {
                ++line_;
            }
            value.push_back(c);
            if (value.size() > maxFieldBytes) tooLong(openedOn);
        }
        ++at_;
        while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
        if (at_ < text_.size() && text_[at_] != ',' && !isLineEnd(text_[at_])) {
            fail(line_, "text after a closing quote (a quote inside a quoted field is written \"\")");
        }
        return value;
    }

    [[noreturn]] static void tooLong(std::size_t line) {
        fail(line, "a field longer than " + std::to_string(maxFieldBytes) + " bytes");
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

}  // namespace

std::vector<Record> parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    requireUtf8(text);
    return Reader(text).records();
}

std::string field(std::string_view value) {
    const bool plain = value.find_first_of(",\"\r\n") == std::string_view::npos &&
                       (value.empty() || (!isBlank(value.front()) && !isBlank(value.back())));
    if (plain) return std::string(value);
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

std::string textField(std::string_view value) {
    const bool formula = !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos;
    return formula ? field("'" + std::string(value)) : field(value);
}

}  // namespace kestrova::CsvText
