#pragma once

#include "runtime/Dynamic.h"
#include "scripts/GameHost.h"

#include <string>
#include <vector>

namespace gametest {

// The interface actors on the real engine, with recording stand-ins for the scene behaviours they talk
// to ("SceneEvents_0", "title", "gameover", "menu", "soundblocks") and for the dolphin's "Movement": each
// keeps whatever is written to its attributes, and every say to it is in the message log.
class InterfaceTest : public GameTest {
protected:
    // The stand-ins in place of the other parts' behaviours, then start.
    void startWithStandIns();
    // Starts with the stand-ins, lets the first step run and forgets what it said.
    void startSettled();

    // A press on the actor: mouse-over state 3 (or another state) to its listeners.
    void press(const ActorPtr& actor, int state = 3);
    // The messages to one scene behaviour, without their steps: "_customBlock_Draw Creatures,21,12".
    std::vector<std::string> saysTo(const std::string& behavior) const;
    // The steps at which the message (with its arguments, as logged) was said.
    std::vector<int> stepsOf(const std::string& entry) const;
    // The live actors of a type that rest at rounded (x, y).
    int countAt(const std::string& typeName, double x, double y) const;
    void setGame(const std::string& name, const runtime::Dynamic& value);

    // The value `_customBlock_centerit` answers.
    static constexpr double CENTRED_X = 30;
};

} // namespace gametest
