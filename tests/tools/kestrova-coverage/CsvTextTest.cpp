#include "session/CsvText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

using CsvText::Record;
using Fields = std::vector<std::string>;

TEST(CsvText, ReadsWhatSpreadsheetsAndHandsWrite) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Record> records;
    };
    const Case cases[] = {
        {"plain rows, no final line break", "name,lat\na,1\nb,2", {{1, {"name", "lat"}}, {2, {"a", "1"}}, {3, {"b", "2"}}}},
        {"CRLF and a byte-order mark", "\xEF\xBB\xBFname,lat\r\na,1\r\n", {{1, {"name", "lat"}}, {2, {"a", "1"}}}},
        {"lone CR line ends", "name\rb\r", {{1, {"name"}}, {2, {"b"}}}},
        {"commas, quotes and line breaks inside quotes", "\"Ridge, north\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",x\nz,y",
         {{1, {"Ridge, north", "say \"hi\""}}, {2, {"two\r\nlines", "x"}}, {4, {"z", "y"}}}},
        {"blank and all-empty lines are skipped but counted", "a\n\n , ,\n\r\nb\n", {{1, {"a"}}, {5, {"b"}}}},
        {"blanks around fields and quotes go, inside quotes they stay", " a \t, \" b \" ,c\n",
         {{1, {"a", " b ", "c"}}}},
        {"empty fields and a final comma", "a,,\n,b,\n", {{1, {"a", "", ""}}, {2, {"", "b", ""}}}},
        {"a quote inside an unquoted field is kept", "6\" whip,1\n", {{1, {"6\" whip", "1"}}}},
        {"letters beyond ASCII", "Zürich,\xF0\x9F\x93\xBB\n", {{1, {"Zürich", "\xF0\x9F\x93\xBB"}}}},
        {"nothing at all", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CsvText::parse(c.text), c.records);
    }
}

TEST(CsvText, RefusesTextThatIsNotCsvInOneLineNamingTheLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string longField(CsvText::maxFieldBytes + 1, 'x');
    const Case cases[] = {
        {"UTF-16 with its mark", std::string("\xFF\xFEn\0a\0", 6), "line 1: the text is UTF-16; save it as UTF-8"},
        {"UTF-16 without a mark", std::string("n\0a\0", 4),
         "line 1: a NUL byte (is the text UTF-16? save it as UTF-8)"},
        {"Latin-1", "name\nZ\xFCrich\n", "line 2: the text is not UTF-8; save it as UTF-8"},
        {"an overlong form", "a\r\nb\r\n\xC0\xAF", "line 3: the text is not UTF-8; save it as UTF-8"},
        {"a surrogate", "\xED\xA0\x80", "line 1: the text is not UTF-8; save it as UTF-8"},
        {"a cut sequence at the end", "a\n\xE2\x82", "line 2: the text is not UTF-8; save it as UTF-8"},
        {"an unclosed quote, named where it opens", "a\n\"b,\nc\nd", "line 2: a quoted field is not closed"},
        {"text after a closing quote", "a\n\"b\"c,d",
         "line 2: text after a closing quote (a quote inside a quoted field is written \"\")"},
        {"a huge unquoted field", "a\n" + longField, "line 2: a field longer than 65536 bytes"},
        {"a huge quoted field", "a\n\"" + longField + "\"", "line 2: a field longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            CsvText::parse(c.text);
            ADD_FAILURE() << "read";
        } catch (const CsvText::CsvError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(CsvText, FieldsReadBackAsWritten) {
    const std::vector<std::string> values{"plain", "", "Ridge, north", "say \"hi\"", "two\nlines", " padded ", "a\rb"};
    std::string line;
    for (const auto& value : values) line += (line.empty() ? "" : ",") + CsvText::field(value);
    EXPECT_EQ(CsvText::field("plain"), "plain");
    EXPECT_EQ(CsvText::field("say \"hi\""), "\"say \"\"hi\"\"\"");
    const auto records = CsvText::parse(line + "\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields, values);
}

}  // namespace
}  // namespace kestrova
