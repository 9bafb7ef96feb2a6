/*
 * Runs XmlText::escaped over a table of texts and compares each result with the exact bytes
 * expected for it.
 */
#include "base/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

struct EscapeRow {
    // A std::string keeps its length, so the row with an embedded null arrives whole; a plain
    // character pointer would end there.
    std::string text;
    std::string escaped;
};

TEST(XmlTextTest, MarkupBecomesEntitiesAndCharactersXmlCannotHoldAreLeftOut) {
    const EscapeRow rows[] = {
        {"Base & <roof>", "Base &amp; &lt;roof&gt;"},
        {"Joe's \"Eagle\"", "Joe&apos;s &quot;Eagle&quot;"},
        {"&amp;", "&amp;amp;"},
        {"line\tone\r\nline two", "line\tone\r\nline two"},
        {std::string("bell\x07 null") + '\0' + "end\x1f", "bell nullend"},
        {"Zürich · 27 MHz", "Zürich · 27 MHz"},  // UTF-8 bytes pass through
        {"", ""},
    };
    for (const EscapeRow& row : rows) EXPECT_EQ(XmlText::escaped(row.text), row.escaped) << row.escaped;
}

}  // namespace
}  // namespace kestrova
