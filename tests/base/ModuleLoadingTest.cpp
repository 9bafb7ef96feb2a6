#include "base/LoadedModule.h"
#include "base/ModuleCandidates.h"
#include "base/ModuleObject.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

TEST(ModuleCandidates, BesideTheProgramFirstThenEachFolderRelativeToIt) {
    struct Case {
        const char* what;
        fs::path programFolder;
        std::vector<fs::path> relativeFolders;
        std::vector<fs::path> expected;
    };
    const Case cases[] = {
        {"a build tree only", "/b/tools", {}, {"/b/tools/m.so"}},
        {"an installed tree", "/usr/local/bin", {"../lib/kestrova"}, {"/usr/local/bin/m.so", "/usr/local/lib/kestrova/m.so"}},
        {"a multiarch library folder", "/usr/bin", {"../lib/x86_64-linux-gnu/kestrova"},
         {"/usr/bin/m.so", "/usr/lib/x86_64-linux-gnu/kestrova/m.so"}},
        {"the program's folder unknown", "", {"../lib/kestrova"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moduleCandidates(c.programFolder, c.relativeFolders, "m.so"), c.expected) << c.what;
    }
}

TEST(ModuleCandidates, TheRunningProgramsFolderHoldsThisTest) {
    const fs::path folder = runningProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_regular_file(folder / "base_tests"));
}

// No module to load is an error that names every file tried and why, never a crash.
TEST(LoadedModule, NothingLoadableIsAnErrorNamingEveryFileTried) {
    testing::ScratchFolder folder;
    const fs::path missing = folder.path() / "missing.so";
    const fs::path notAModule = folder.path() / "text.so";
    std::ofstream(notAModule) << "not a shared object\n";
    try {
        LoadedModule::loadFirstOf({missing, notAModule});
        FAIL() << "loaded";
    } catch (const ModuleLoadError& error) {
        EXPECT_THAT(error.what(), HasSubstr(missing.string()));
        EXPECT_THAT(error.what(), HasSubstr(notAModule.string()));
    }
    EXPECT_THROW(LoadedModule::loadFirstOf({}), ModuleLoadError);

    struct Anything {
        virtual ~Anything() = default;
    };
    ModuleObject<Anything> object({missing}, "entry");
    EXPECT_THROW(object.get(), ModuleLoadError);
    EXPECT_THROW(object.get(), ModuleLoadError) << "tried again, failing again";
}

// A module that loads but lacks the entry point asked for.
TEST(LoadedModule, AMissingEntryPointIsAnError) {
    // The C library is loaded in every process and has no such entry point.
    const auto module = LoadedModule::loadFirstOf({"/nonexistent/libc.so.6", "libc.so.6"});
    EXPECT_EQ(module->file(), "libc.so.6");
    EXPECT_NE(module->symbol("malloc"), nullptr);
    EXPECT_THROW(module->symbol("kestrova_no_such_entry"), ModuleLoadError);
}

}  // namespace
}  // namespace kestrova
