#include "session/MailtoURL.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(MailtoURL, PercentEncodingKeepsOnlyUnreservedAsciiRaw) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"Az09-._~", "Az09-._~"},
        {" ", "%20"},
        {"\n", "%0A"},
        {"\xE2\x80\x94", "%E2%80%94"},            // em dash
        {"\xE2\x89\xA5 -73 dBm", "%E2%89%A5%20-73%20dBm"},
        {"/&=+?#%", "%2F%26%3D%2B%3F%23%25"},
        {"\"107\"", "%22107%22"},
        {"caf\xC3\xA9", "caf%C3%A9"},             // a letter outside ASCII, as UTF-8 bytes
        {"\xE4\xB8\x89", "%E4%B8%89"},            // a CJK number
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MailtoURL::percentEncoded(c.text), c.encoded);
    }
}

TEST(MailtoURL, MakesTheDraftUrlWithTheAddressVerbatim) {
    const auto url = MailtoURL::make("radio+kestrova@example.org", "Kestrova results \xE2\x80\x94 AB1CD",
                                     "Setup: Mobile (vehicle)\nChannel: Channel 19");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(*url,
              "mailto:radio+kestrova@example.org?subject=Kestrova%20results%20%E2%80%94%20AB1CD"
              "&body=Setup%3A%20Mobile%20%28vehicle%29%0AChannel%3A%20Channel%2019");
}

TEST(MailtoURL, RefusesAnAddressAUrlCannotHold) {
    for (const char* address : {"someone @example.org", "a\nb@example.org", "<a@example.org>", "a%2@example.org",
                                "a%@example.org", "\"a\"@example.org"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(MailtoURL::make(address, "s", "b").has_value());
    }
    EXPECT_EQ(MailtoURL::make("a%2Bb@example.org", "", ""), "mailto:a%2Bb@example.org?subject=&body=");
}

}  // namespace
}  // namespace kestrova
