#include "session/CBProfileDocument.h"

#include "ProfileFixtures.h"
#include "session/CBProfileError.h"
#include "session/CBStation.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

class CBProfileDocumentTest : public ::testing::Test {
protected:
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    const testing::ScratchFolder scratch;
    const fs::path folder = scratch.path();
    CBProfileDocument document{*CBStation{}.profile("CBProfile", testing::fixedSavedAt, testing::fourBearingCBResult())};
};

TEST_F(CBProfileDocumentTest, WrittenFileReadsBack) {
    const fs::path file = folder / "station.json";
    document.write(file);
    EXPECT_EQ(CBProfileDocument::read(file), document);
    std::ifstream in(file, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, document.profile.encoded());

    document.profile.callsign = "second";
    document.write(file);
    EXPECT_EQ(CBProfileDocument::read(file).profile.callsign, "second");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"station.json"}) << "no temporary file stays behind";
}

TEST_F(CBProfileDocumentTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path file = folder / "station.json";
    document.write(file);
    CBProfileDocument spoiled = document;
    spoiled.profile.latitude = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(spoiled.write(file), CBProfileError);
    EXPECT_EQ(CBProfileDocument::read(file), document);
    EXPECT_THROW(document.write(folder / "missing" / "station.json"), CBProfileError);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"station.json"});
}

TEST_F(CBProfileDocumentTest, ReadRefusesWhatIsNotAProfileFile) {
    std::ofstream(folder / "empty.json").close();
    std::ofstream(folder / "list.json") << "[1, 2]";
    for (const fs::path& path : {folder, folder / "empty.json", folder / "absent.json", folder / "list.json"}) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_THROW((void)CBProfileDocument::read(path), CBProfileError);
    }
}

}  // namespace
}  // namespace kestrova
