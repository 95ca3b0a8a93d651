// The game played from its start through its input, as one scripted run.
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"

#include "com/vantrel/behavior/Script.h"

#include <cstdio>

namespace play {
namespace {

TEST(PlayTest, Smoke) {
    PlayDriver driver;
    ASSERT_TRUE(driver.start()) << driver.failure;
    ScriptedPlayer player;
    const Steps script = {
        titleUp(),
        act("print", [](PlayDriver& d) { std::printf("%s\n", d.state().c_str()); }),
        playFromTitle(),
        waitFrames(seconds(3)),
        act("print", [](PlayDriver& d) { std::printf("%s\n", d.state().c_str()); }),
        act("player", [&player](PlayDriver& d) { player.attach(d); }),
        waitFrames(seconds(30)),
        act("print", [](PlayDriver& d) { std::printf("%s\n", d.state().c_str()); }),
        dieUntilGameOver(player),
        act("print", [](PlayDriver& d) { std::printf("%s\n", d.state().c_str()); }),
    };
    EXPECT_TRUE(runScript(driver, script));
}

} // namespace
} // namespace play
