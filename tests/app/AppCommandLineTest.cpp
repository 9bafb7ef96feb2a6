#include "AppCommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(AppCommandLine, HelpAndVersionAreAnsweredAndEverythingElseGoesToTheWindow) {
    const AppCommandLineAnswer help{appUsageText(), 0};
    const AppCommandLineAnswer version{"kestrova " KESTROVA_VERSION "\n", 0};
    const struct {
        std::vector<std::string> arguments;
        std::optional<AppCommandLineAnswer> answer;
    } cases[] = {
        {{}, std::nullopt},
        {{"--version"}, version},
        {{"--help"}, help},
        {{"--version", "--help"}, help},
        {{"-platform", "offscreen", "--version"}, version},
        {{"-platform", "offscreen"}, std::nullopt},
        {{"--versions", "-help", "version"}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answerWithoutWindow(c.arguments), c.answer) << ::testing::PrintToString(c.arguments);
    }
}

}  // namespace
}  // namespace kestrova
