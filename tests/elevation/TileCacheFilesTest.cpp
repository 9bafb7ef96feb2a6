#include "elevation/TileCacheFiles.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

using testing::ScratchFolder;

std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& file) {
    const auto contents = TileCacheFiles::readIfExists(file);
    if (!contents) return std::nullopt;
    return std::vector<std::uint8_t>(contents->bytes().begin(), contents->bytes().end());
}

std::size_t entriesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(TileCacheFilesTest, WritesReplacesAndReadsBack) {
    const ScratchFolder folder;
    const auto file = folder.path() / "N36W119.hgt";
    EXPECT_EQ(read(file), std::nullopt);

    const std::vector<std::uint8_t> first(1000, 0xAB);
    const std::vector<std::uint8_t> second(300'000, 0x12);
    ASSERT_TRUE(TileCacheFiles::writeAtomically(file, first));
    EXPECT_EQ(read(file), first);
    ASSERT_TRUE(TileCacheFiles::writeAtomically(file, second));
    EXPECT_EQ(read(file), second);
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "no temporary file may be left behind";
}

TEST(TileCacheFilesTest, AFailedWriteReportsFalseAndLeavesNothing) {
    const ScratchFolder folder;
    EXPECT_FALSE(TileCacheFiles::writeAtomically(folder.path() / "missing" / "N36W119.hgt", {}));
    // The target name is taken by a folder: the rename fails, the temporary file goes.
    std::filesystem::create_directory(folder.path() / "N36W119.hgt");
    std::filesystem::create_directory(folder.path() / "N36W119.hgt" / "inside");
    EXPECT_FALSE(TileCacheFiles::writeAtomically(folder.path() / "N36W119.hgt", std::vector<std::uint8_t>(10, 1)));
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(TileCacheFilesTest, AnUnreadableFileIsASystemError) {
    const ScratchFolder folder;
    std::filesystem::create_directory(folder.path() / "N36W119.hgt");
    EXPECT_THROW(TileCacheFiles::readIfExists(folder.path() / "N36W119.hgt"), std::system_error);
}

constexpr std::size_t largest = 8'000'000;

std::optional<std::vector<std::uint8_t>> copied(const std::filesystem::path& file) {
    const auto copy = TileCacheFiles::copyIfExists(file, largest);
    if (!copy) return std::nullopt;
    return std::vector<std::uint8_t>(copy->bytes().begin(), copy->bytes().end());
}

// A copy keeps the file's bytes as they were whatever happens to the file after:
// replaced by a rename, truncated, or rewritten in place. Sizes below and above a
// huge page (the larger copy is aligned to one).
TEST(TileCacheFilesTest, ACopyShowsTheFileAndOutlivesWhateverHappensToIt) {
    const ScratchFolder folder;
    const auto file = folder.path() / "N36W119.hgt";
    EXPECT_EQ(copied(file), std::nullopt);
    EXPECT_EQ(copied(folder.path() / "missing" / "N36W119.hgt"), std::nullopt);

    for (const std::size_t size : {std::size_t{1}, std::size_t{300'001}, std::size_t{5'000'000}}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> first(size);
        for (std::size_t i = 0; i < size; ++i) first[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
        ASSERT_TRUE(TileCacheFiles::writeAtomically(file, first));
        const auto held = TileCacheFiles::copyIfExists(file, largest);
        ASSERT_TRUE(held);
        const auto heldBytes = [&] { return std::vector<std::uint8_t>(held->bytes().begin(), held->bytes().end()); };
        EXPECT_TRUE(heldBytes() == first);

        std::filesystem::resize_file(file, 1);
        EXPECT_TRUE(heldBytes() == first) << "truncated";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
        EXPECT_TRUE(heldBytes() == first) << "rewritten in place";
        const std::vector<std::uint8_t> second(1000, 0x12);
        ASSERT_TRUE(TileCacheFiles::writeAtomically(file, second));
        EXPECT_EQ(copied(file), second);
        EXPECT_TRUE(heldBytes() == first) << "replaced";
    }

    ASSERT_TRUE(TileCacheFiles::writeAtomically(file, {}));
    EXPECT_EQ(copied(file), std::vector<std::uint8_t>{}) << "an empty file copies to no bytes";
    std::filesystem::resize_file(file, largest + 1);
    const auto tooLong = TileCacheFiles::copyIfExists(file, largest);
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->size, 0u) << "a file past the limit is not read";
    EXPECT_EQ(tooLong->fileSize, largest + 1);
}

TEST(TileCacheFilesTest, AFolderInPlaceOfTheFileIsASystemErrorWhenCopied) {
    const ScratchFolder folder;
    std::filesystem::create_directory(folder.path() / "N36W119.hgt");
    EXPECT_THROW(TileCacheFiles::copyIfExists(folder.path() / "N36W119.hgt", largest), std::system_error);
}

TEST(TileCacheFilesTest, ConcurrentWritersNeverTearTheFile) {
    const ScratchFolder folder;
    const auto file = folder.path() / "N36W119.hgt";
    const std::vector<std::uint8_t> a(400'000, 0xAA);
    const std::vector<std::uint8_t> b(400'000, 0xBB);
    ASSERT_TRUE(TileCacheFiles::writeAtomically(file, a));

    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    for (const auto* content : {&a, &b}) {
        writers.emplace_back([&, content] {
            for (int i = 0; i < 15; ++i) TileCacheFiles::writeAtomically(file, *content);
        });
    }
    std::thread reader([&] {
        while (!done.load()) {
            const auto bytes = read(file);
            ASSERT_TRUE(bytes);
            ASSERT_TRUE(*bytes == a || *bytes == b) << "torn file of " << bytes->size() << " bytes";
        }
    });
    for (auto& writer : writers) writer.join();
    done = true;
    reader.join();
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

}  // namespace
}  // namespace kestrova
