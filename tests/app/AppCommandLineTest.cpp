#include "AppCommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(AppCommandLine, HelpVersionAndNoDisplayAreAnsweredAndEverythingElseGoesToTheWindow) {
    const AppCommandLineAnswer help{appUsageText(), "", 0};
    const AppCommandLineAnswer version{"kestrova " KESTROVA_VERSION "\n", "", 0};
    const AppCommandLineAnswer noDisplay{"",
                                         "kestrova: no display to open the window on (DISPLAY and WAYLAND_DISPLAY "
                                         "are unset); kestrova-coverage runs the calculation without one\n",
                                         1};
    const struct {
        std::vector<std::string> arguments;
        bool platformNamed;
        std::optional<AppCommandLineAnswer> answer;
    } cases[] = {
        {{}, true, std::nullopt},
        {{"--version"}, true, version},
        {{"--version"}, false, version},
        {{"--help"}, false, help},
        {{"--version", "--help"}, true, help},
        {{"-platform", "offscreen", "--version"}, true, version},
        {{"-platform", "offscreen"}, true, std::nullopt},
        {{"-platform", "offscreen"}, false, std::nullopt},
        {{"--versions", "-help", "version"}, true, std::nullopt},
        {{}, false, noDisplay},
        {{"-style", "Fusion"}, false, noDisplay},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answerWithoutWindow(c.arguments, c.platformNamed), c.answer)
            << ::testing::PrintToString(c.arguments) << (c.platformNamed ? " with" : " without") << " a display";
    }
}

}  // namespace
}  // namespace kestrova
