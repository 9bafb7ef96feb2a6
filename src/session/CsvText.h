#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated text as RFC 4180 writes it, read leniently the way
// spreadsheets save it. Pure functions: thread-safe.
namespace kestrova::CsvText {

// One record: the line it starts on (1 for the first) and its fields.
struct Record {
    std::size_t line = 0;
    std::vector<std::string> fields;

    friend bool operator==(const Record&, const Record&) = default;
};

// Text that can't be read as CSV; what() is one line naming the line
// ("line 7: a quoted field is not closed"). Immutable value.
struct CsvError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The longest field read, in bytes: a longer one is a mistake or an attack.
inline constexpr std::size_t maxFieldBytes = 64 * 1024;

// Reads UTF-8 text (a leading byte-order mark is dropped) into records. Fields
// are separated by commas and records by CRLF, LF or a lone CR; a field in
// double quotes may hold commas, line breaks and doubled quotes (""), and blanks
// around the quotes are dropped; blanks (space, tab) around an unquoted field are
// dropped too. Lines that are empty or hold only empty fields are skipped.
// Throws CsvError for UTF-16 text, bytes that are not UTF-8, a NUL byte, an
// unclosed quote, text after a closing quote, or a field over maxFieldBytes.
std::vector<Record> parse(std::string_view text);

// `value` as one CSV field: as it is, or in double quotes (quotes doubled) when
// it holds a comma, a quote, a line break or a blank at either end.
std::string field(std::string_view value);

// `value` as a CSV field that a spreadsheet shows as text: one beginning with
// "=", "+", "-", "@", a tab or a carriage return, which a spreadsheet would run
// as a formula, gets a leading apostrophe ("'=1+1") before field() writes it.
// For cells of text only: a number written so would be read as text.
std::string textField(std::string_view value);

}  // namespace kestrova::CsvText
