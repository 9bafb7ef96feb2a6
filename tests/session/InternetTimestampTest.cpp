#include "session/InternetTimestamp.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using namespace std::chrono;

TEST(InternetTimestamp, FormatsAndReadsBackUtcWholeSeconds) {
    struct Case {
        sys_seconds time;
        const char* text;
    };
    const Case cases[] = {
        {sys_seconds{}, "1970-01-01T00:00:00Z"},
        {sys_days{2024y / February / 29} + 23h + 59min + 59s, "2024-02-29T23:59:59Z"},
        {sys_days{2026y / December / 16} + 6h + 50min + 56s, "2026-12-16T06:50:56Z"},
        {sys_days{1969y / July / 20} + 20h + 17min, "1969-07-20T20:17:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(InternetTimestamp::format(c.time), c.text);
        EXPECT_EQ(InternetTimestamp::parse(c.text), c.time);
    }
    EXPECT_THROW(InternetTimestamp::format(sys_days{10000y / January / 1}), std::domain_error);
}

TEST(InternetTimestamp, RefusesEverythingButTheExactForm) {
    for (const char* text : {
             "2026-12-16T06:50:56",        // no zone
             "2026-12-16T06:50:56z",       // lower-case zone
             "2026-12-16t06:50:56Z",
             "2026-12-16 06:50:56Z",
             "2026-12-16T06:50:56.000Z",   // fractional seconds
             "2026-12-16T06:50:56+00:00",
             " 2026-12-16T06:50:56Z",
             "2026-12-16T06:50:56Z ",
             "2026-1-16T06:50:56Z",
             "2026-02-30T06:50:56Z",       // no such day
             "2025-02-29T06:50:56Z",
             "2026-13-01T06:50:56Z",
             "2026-00-01T06:50:56Z",
             "2026-12-00T06:50:56Z",
             "2026-12-16T24:00:00Z",
             "2026-12-16T06:60:00Z",
             "2026-12-16T06:50:60Z",
             "+026-12-16T06:50:56Z",
             "",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(InternetTimestamp::parse(text).has_value());
    }
}

}  // namespace
}  // namespace kestrova
