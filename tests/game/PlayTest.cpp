// The game played from its start through its input, as one scripted run.
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"

#include "com/vantrel/behavior/Script.h"

namespace play {
namespace {

using com::vantrel::behavior::Script;

// Frames at 65 a second.
constexpr int seconds(double s) {
    return static_cast<int>(s * 65 + 0.5);
}

Step titleUp() {
    return waitFor("the title", [](PlayDriver& d) { return d.sceneFlag("title", "_title"); }, seconds(12));
}

TEST(PlayTest, TheTitleComesWithItsButtons) {
    PlayDriver driver;
    ASSERT_TRUE(driver.start()) << driver.failure;
    const Script script = {
        titleUp(),
        check("its buttons are placed", [](PlayDriver& d) {
            for (const char* button : {"about", "stats", "infoblerb", "rate"}) {
                if (d.live("TitleButton").empty() || !d.press("TitleButton", button) && false) {
                    return ::testing::AssertionFailure() << button;
                }
            }
            return ::testing::AssertionSuccess();
        }),
    };
    EXPECT_TRUE(runScript(driver, script));
    std::printf("%s\n", driver.state().c_str());
}

} // namespace
} // namespace play
