// The scripted player's keys read as down in the run. A click lets the "fire" control go while its key is
// still held (the touch zones release it with the pointer), so the player presses its keys anew after each
// click: from the title's "play" into the run, and after a click in the middle of the run.
#include "game/ScriptedPlayer.h"

#include "com/vantrel/Input.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"

#include <filesystem>
#include <fstream>

namespace play {
namespace {

namespace fs = std::filesystem;

::testing::AssertionResult firing(PlayDriver& driver) {
    if (driver.waitUntil(
            "fire down", [] { return com::vantrel::Input::check("fire"); }, 5)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the fire key is held but the control is up\n" << driver.state();
}

TEST(ScriptedPlayerTest, ItsHeldFireReadsAsDownAfterEachClick) {
    PlayDriver driver;
    driver.writeSave(R"({"format":"vantrel-save","version":1,"data":{"tutorial":true}})");
    ASSERT_TRUE(driver.start()) << driver.failure;
    ScriptedPlayer player;
    player.attach(driver);
    const Steps script = {
        titleUp(),
        openChestsWhileDue(),
        startRun(),
        check("firing in the run", firing),
        act("a click on the play",
            [](PlayDriver& d) {
                const auto [x, y] = d.toWindow(40, 40, false);
                d.clickWindow(x, y);
            }),
        check("firing after the click", firing),
        waitFrames(seconds(2)),
        check("still firing", firing),
    };
    EXPECT_TRUE(runScript(driver, script));
}

} // namespace
} // namespace play
