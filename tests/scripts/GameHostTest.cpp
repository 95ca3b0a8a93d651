/*
 * Checks the test fixture itself: the scene it starts, its queue of fixed random rolls and its log
 * of scene messages. Each test calls start() first, acts through Script's static functions and
 * reads the outcome back through the fixture's helpers.
 */
#include "scripts/GameHost.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"

namespace gametest {
namespace {

using com::vantrel::behavior::Script;

class GameHostTest : public GameTest {};

TEST_F(GameHostTest, StartsOnTheSeaWithTheGamesOwnTypes) {
    start();
    EXPECT_EQ(Script::getCurrentSceneName(), "Sea");
    auto particle = create("Particle", 40, 70);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getType()->name, "Particle");
    EXPECT_EQ(liveOfType("Particle").size(), 1u);
}

TEST_F(GameHostTest, RollsAreTakenInCallOrderThenTheEngineSourceResumes) {
    start();
    // Three draws use these up in order: 5 fits the range, 0.25 serves the float and 99 is cut to
    // 10.
    queueRolls({5, 0.25, 99});
    EXPECT_EQ(Script::randomInt(1, 10), 5);
    EXPECT_EQ(Script::randomFloat(), 0.25);
    // Kept within the bounds.
    EXPECT_EQ(Script::randomInt(1, 10), 10);
    EXPECT_EQ(rollsLeft(), 0u);
    const int free = Script::randomInt(1, 10);
    EXPECT_GE(free, 1);
    EXPECT_LE(free, 10);
}

TEST_F(GameHostTest, SaysAndShoutsAreLoggedWithTheirStep) {
    start();
    step(2);
    // Drops whatever was logged so far, so that the exact list below holds just the two messages
    // sent at step 2.
    clearMessages();
    runtime::Dynamic args = runtime::Dynamic::newArray();
    args.push(std::string("ringpickup"));
    Script::sayToScene("soundblocks", "_customBlock_effect", args);
    Script::shoutToScene("_customEvent_ping");
    EXPECT_EQ(messages(), (std::vector<std::string>{"2: say soundblocks _customBlock_effect ringpickup",
                                                    "2: shout _customEvent_ping"}));
    EXPECT_EQ(messagesWith("ping").size(), 1u);
}

} // namespace
} // namespace gametest
