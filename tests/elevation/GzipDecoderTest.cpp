/*
 * Checks that the gzip decoder returns the original bytes of well-formed files and reports a
 * single elevation error for the rest. Files are compressed in memory from synthetic tiles or a
 * byte pattern, then altered in the trailer, header or stream. Many cases turn on output size: the
 * decoder sizes its buffer from the caller's hint and the trailer's ISIZE, and doubles it a
 * limited number of times.
 */
#include "elevation/GzipDecoder.h"

#include "ElevationErrorMatchers.h"
#include "base/SanitizerBuild.h"
#include "support/GzipWriting.h"
#include "support/SyntheticTerrain.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kestrova {
namespace {

using testing::expectElevationError;
namespace GzipWriting = testing::GzipWriting;

// Bytes in a tile of 3601 × 3601 samples at two bytes each.
constexpr std::int64_t tileHint = 25'934'402;
// Every failure in these tests must carry this one message, whether the cause is the container,
// the stream, the size or memory.
const std::string decompressionFailed = "Could not decompress elevation tile";

// Multiplying by 131 alone would repeat every 256 bytes; adding i / 7 breaks that cycle, so
// shifted or misplaced output does not pass for the original. Bytes 0, 1, 2 and 7 are 0, 131, 6
// and 150.
std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 131 + i / 7) & 0xFF);
    return bytes;
}

// The buffer starts at the hint, about nine times what is needed, so the result has to be trimmed
// to the bytes actually decoded.
TEST(GzipDecoderTest, DecodesATileMuchSmallerThanTheHint) {
    const auto tile = testing::SyntheticTerrain::tileBytes(36, -119, 1201);
    ASSERT_EQ(tile.size(), 2'884'802u);
    EXPECT_EQ(GzipDecoder::decompress(GzipWriting::gzip(tile), tileHint), tile);
}

TEST(GzipDecoderTest, DecodesATileExactlyTheSizeOfTheHint) {
    // ISIZE = hint = 25 934 402: the first buffer is filled exactly, which counts as
    // not fitting, and the data comes back from the 2C attempt.
    const auto tile = testing::SyntheticTerrain::tileBytes(36, -119, 3601);
    ASSERT_EQ(tile.size(), static_cast<std::size_t>(tileHint));
    EXPECT_TRUE(GzipDecoder::decompress(GzipWriting::gzip(tile), tileHint) == tile);
}

// The capacity ladder: C from ISIZE (or the hint when ISIZE is 0), never below the
// hint, then 2C, 4C, 8C; output that fills a buffer exactly has not fitted.
struct LadderCase {
    const char* what;
    std::size_t dataSize;
    std::int64_t sizeHint;
    // Left empty, the trailer keeps the true size written by the compressor.
    std::optional<std::uint32_t> isize;  // trailer override
    bool decodes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description in place of
// its raw bytes.
void PrintTo(const LadderCase& c, std::ostream* out) { *out << c.what; }

class GzipDecoderLadderTest : public ::testing::TestWithParam<LadderCase> {};

TEST_P(GzipDecoderLadderTest, DecodesWhenSomeAttemptHasRoomToSpare) {
    const LadderCase& c = GetParam();
    const auto data = pattern(c.dataSize);
    auto file = GzipWriting::gzip(data);
    // Changes the trailer after compression, so the deflate stream stays intact and the stated
    // size alone is false.
    if (c.isize) GzipWriting::setTrailerSize(file, *c.isize);
    if (c.decodes) {
        EXPECT_EQ(GzipDecoder::decompress(file, c.sizeHint), data) << c.what;
    } else {
        SCOPED_TRACE(c.what);
        expectElevationError([&] { GzipDecoder::decompress(file, c.sizeHint); }, decompressionFailed);
    }
}

// With hint 1000 and ISIZE 0 the attempts are 1000, 2000, 4000 and 8000 bytes. 4000 bytes fill the
// third exactly and succeed in the fourth; 7999 still fit there, 8000 do not. With hint 400 the
// limit on ISIZE is 3200, so a true 4000 is refused. A capacity of 0 stays 0 however often it is
// doubled.
INSTANTIATE_TEST_SUITE_P(
    Capacities, GzipDecoderLadderTest,
    ::testing::Values(
        LadderCase{"fits the first buffer", 3000, 4096, std::nullopt, true},
        LadderCase{"exactly the first capacity: retried at 2C", 4096, 4096, std::nullopt, true},
        LadderCase{"ISIZE 0 takes the hint", 3000, 4096, 0u, true},
        LadderCase{"ISIZE 0, exactly the hint", 4096, 4096, 0u, true},
        LadderCase{"ISIZE above the hint raises C", 4000, 1000, 5000u, true},
        LadderCase{"ISIZE understated: fits 4C", 3999, 1000, 10u, true},
        LadderCase{"exactly 4C: retried at 8C", 4000, 1000, 0u, true},
        LadderCase{"just under 8C", 7999, 1000, 0u, true},
        LadderCase{"exactly 8C: no attempt left", 8000, 1000, 0u, false},
        LadderCase{"more than 8C", 8001, 1000, 0u, false},
        LadderCase{"ISIZE over 8 x the hint is refused", 4000, 400, std::nullopt, false},
        LadderCase{"hostile ISIZE near 4 GiB", 3000, tileHint, 0xFFFFFFF0u, false},
        LadderCase{"hint 0 and ISIZE 0 leave no room", 10, 0, 0u, false},
        LadderCase{"empty member", 0, 4096, std::nullopt, false}));

TEST(GzipDecoderTest, HeaderFieldsAreSkipped) {
    const auto data = pattern(5000);
    struct Case {
        const char* what;
        GzipWriting::HeaderFields fields;
    };
    // The extra field is built with an explicit length because it contains a zero byte, at which a
    // plain literal would end. An empty name differs from no name: its flag is set and its
    // terminator is still there to be skipped.
    const Case cases[] = {
        {"name and comment", {std::nullopt, "N36W119.hgt", "made by a test", false}},
        {"extra field", {std::string("AB\x04\x00wxyz", 8), std::nullopt, std::nullopt, false}},
        {"empty name", {std::nullopt, "", std::nullopt, false}},
        {"everything", {std::string("xy"), "tile", "comment", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GzipDecoder::decompress(GzipWriting::gzip(data, c.fields), 5000), data);
    }
}

TEST(GzipDecoderTest, AWrongCrc32IsAccepted) {
    const auto data = pattern(5000);
    auto file = GzipWriting::gzip(data);
    // The last eight bytes are the CRC-32 followed by ISIZE, so this flips a checksum byte and
    // leaves the size alone.
    file[file.size() - 8] ^= 0xFF;
    EXPECT_EQ(GzipDecoder::decompress(file, 5000), data);
}

TEST(GzipDecoderTest, MalformedContainersFail) {
    const auto data = pattern(5000);
    const auto good = GzipWriting::gzip(data);
    const auto mutated = [&](auto change) {
        auto file = good;
        change(file);
        return file;
    };
    // Sets the FEXTRA flag and gives the file's whole size as the field's length, low byte first.
    // The field starts at byte 12, so it must run past the end.
    auto extraPastTheEnd = good;
    extraPastTheEnd[3] = 0x04;
    extraPastTheEnd[10] = static_cast<std::uint8_t>(extraPastTheEnd.size() & 0xFF);
    extraPastTheEnd[11] = static_cast<std::uint8_t>(extraPastTheEnd.size() >> 8);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    // 18 bytes are a 10-byte header plus an 8-byte trailer, with no room for a stream. The last
    // case removes the second half of the stream but keeps the trailer, so the stated size is
    // still right.
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x1F}},
        {"18 bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 18)},
        {"second magic byte wrong (a plain tile)", mutated([](auto& f) { f[1] = 0x2C; })},
        {"first magic byte wrong", mutated([](auto& f) { f[0] = 0x1E; })},
        {"not deflate", mutated([](auto& f) { f[2] = 7; })},
        {"FEXTRA past the end", extraPastTheEnd},
        {"FNAME never terminated", mutated([](auto& f) {
             // Announces a name, then overwrites everything after the fixed header with letters,
             // so the search for the closing zero finds none.
             f[3] = 0x08;
             std::fill(f.begin() + 10, f.end(), 'a');
         })},
        {"corrupt deflate stream", mutated([](auto& f) { std::fill(f.begin() + 10, f.begin() + 40, 0xFF); })},
        {"stream cut short", mutated([](auto& f) { f.erase(f.begin() + 10 + (f.size() - 18) / 2, f.end() - 8); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::expectElevationError([&] { GzipDecoder::decompress(c.file, 5000); }, decompressionFailed);
    }
}

#if defined(KESTROVA_THREAD_SANITIZER) || defined(KESTROVA_ADDRESS_SANITIZER)
// Read at run time by the test below, so its body is compiled in every build and shows up as
// skipped under a sanitizer.
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

TEST(GzipDecoderTest, AnAllocationFailureIsADecompressionFailure) {
    if (sanitized) GTEST_SKIP() << "sanitizer allocators abort on impossible sizes instead of throwing";
    const auto file = GzipWriting::gzip(pattern(100));
    // A hint of 2^50 bytes makes the first buffer impossible to allocate.
    testing::expectElevationError([&] { GzipDecoder::decompress(file, std::int64_t{1} << 50); }, decompressionFailed);
}

}  // namespace
}  // namespace kestrova
