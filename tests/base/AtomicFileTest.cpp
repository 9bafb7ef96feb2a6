#include "base/AtomicFile.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using testing::ScratchFolder;

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

TEST(AtomicFileTest, WritesThenReplacesAWholeFileAndLeavesNoTemporaryFile) {
    const ScratchFolder folder;
    const auto file = folder.path() / "station.json";
    const std::string first("text with a \0 inside", 20);
    writeFileAtomically(file, first);
    EXPECT_EQ(contentsOf(file), first);

    const std::vector<std::uint8_t> second(300'000, 0x12);
    writeFileAtomically(file, second);
    EXPECT_EQ(contentsOf(file), std::string(second.begin(), second.end()));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"station.json"});

    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(AtomicFileTest, DeferredWritesAreWholeFilesAtOnceAndDurableAfterOneSync) {
    const ScratchFolder folder;
    for (int i = 0; i < 3; ++i) {
        writeFileAtomically(folder.path() / "summary.txt", "run " + std::to_string(i), FileDurability::deferred);
    }
    EXPECT_EQ(contentsOf(folder.path() / "summary.txt"), "run 2");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"summary.txt"});
    EXPECT_NO_THROW(syncFileSystemOf(folder.path()));
    EXPECT_THROW(syncFileSystemOf(folder.path() / "missing"), std::runtime_error);
    EXPECT_THROW(syncFileSystemOf(folder.path() / "summary.txt"), std::runtime_error) << "a file is not a folder";
}

TEST(AtomicFileTest, AFailureSaysWhyAndLeavesTheFolderAsItWas) {
    const ScratchFolder folder;
    // The target name is taken by a folder that is not empty: the rename fails.
    std::filesystem::create_directories(folder.path() / "taken" / "inside");
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    const Case cases[] = {
        {folder.path() / "missing" / "station.json", "the folder can't be written to"},
        {folder.path() / "taken", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            writeFileAtomically(c.file, std::string_view("contents"));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.reason);
        }
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"taken"});
    }
}

}  // namespace
}  // namespace kestrova
