/*
 * Checks that writeFilesAtomically() replaces all its targets or, when one can't be written,
 * leaves the folder as it was. Each test works in its own ScratchFolder and counts the entries
 * afterwards, so a leftover temporary shows up as one too many.
 */
#include "AtomicFiles.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kestrova {
namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t entries(const std::filesystem::path& folder) {
    // The {} is a default-constructed iterator, which marks the end. Subfolders count as one entry
    // each.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(AtomicFiles, WritesEveryFileWholeAndReplacesOldOnes) {
    const testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
    std::ofstream(folder / "a.csv") << "old contents that are longer";
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "x".
    writeFilesAtomically({{folder / "a.csv", "new"}, {folder / "b.json", std::string("x\0y", 3)}});
    EXPECT_EQ(readFile(folder / "a.csv"), "new");
    EXPECT_EQ(readFile(folder / "b.json"), std::string("x\0y", 3));
    EXPECT_EQ(entries(folder), 2u);  // no temporaries left
}

TEST(AtomicFiles, AFailingFileLeavesEveryTargetAsItWasAndNoTemporaries) {
    const testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
    std::ofstream(folder / "a.csv") << "kept";
    const auto unreachable = folder / "missing-folder" / "b.kml";
    try {
        // The unreachable target stands between two writable ones, so the checks cover a file
        // before the failure and one after it.
        writeFilesAtomically({{folder / "a.csv", "replaced"}, {unreachable, "kml"}, {folder / "c.csv", "c"}});
        FAIL() << "expected OutputFileError";
    } catch (const OutputFileError& error) {
        EXPECT_EQ(error.file(), unreachable);
        // rfind() from position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(std::string(error.what()).rfind(unreachable.string() + ": ", 0), 0u) << error.what();
    }
    EXPECT_EQ(readFile(folder / "a.csv"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder / "c.csv"));
    EXPECT_EQ(entries(folder), 1u);
}

TEST(AtomicFiles, AFolderAsTargetIsRefusedWithoutTouchingIt) {
    const testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
    std::filesystem::create_directory(folder / "out");
    EXPECT_THROW(writeFilesAtomically({{folder / "out", "x"}}), OutputFileError);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "out"));
    EXPECT_EQ(entries(folder), 1u);
}

}  // namespace
}  // namespace kestrova
