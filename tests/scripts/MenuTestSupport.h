#pragma once

#include "scripts/GameHost.h"

#include <string>
#include <vector>

namespace gametest {

// A text the run scene's stand-in was asked to show.
struct DrawnText {
    int step;
    std::string text;
    double x;
    double y;
};

// The game on the real scene, with recording stand-ins for the run scene, the title, the touch zone, the
// player's "Movement" and the heart icon, and the other parts' interface actors left silent. The save
// slot lives in a folder of the test's own.
class MenuGameTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Leaves out the neighbours' classes, registers the stand-ins and starts.
    void startGame();
    // Starts, lets the first step run and marks a game as running in the run scene's stand-in.
    void startRunningGame();

    // Every text shown since the start, in order, and what is on screen now.
    const std::vector<DrawnText>& drawn() const;
    void clearDrawn();
    std::vector<std::string> shown() const;
    bool isShown(const std::string& text) const;
    // The first showing of the text, or null.
    const DrawnText* drawnText(const std::string& text) const;

    // A player actor with its "Movement" values.
    ActorPtr makePlayer();
    // The mouse went down over the actor (mouse state 3), the press at x.
    void press(const ActorPtr& actor, double x = -1);
    void keyDown(int code);
    void keyUp(int code);
    // Down in one step and up in the next, each step ending with the input update of the frame loop.
    void tapKey(int code);
    void stepWithInput();
    // The live menu button of that id, or null.
    ActorPtr menuButton(const std::string& id) const;
    // Ids of the live menu buttons, in creation order.
    std::vector<std::string> menuButtonIds() const;

    runtime::Dynamic attr(const std::string& name) const;
    void setAttr(const std::string& name, const runtime::Dynamic& value);
    // The slot "mySave" as written.
    runtime::Dynamic saved(const std::string& tag) const;
    // The number of `_customEvent_effect` says with that sound.
    std::size_t effects(const std::string& sound) const;
    // The bindings as a map from control to its codes text ("37,65").
    std::vector<std::pair<std::string, std::string>> controls() const;
    std::string keysOf(const std::string& control) const;
    // The scene switch under way leaves with a fade out and enters with a fade in, both of that length in
    // the title's 0x393457.
    void expectTitleFades(double seconds) const;

    std::string saveFolder;
};

} // namespace gametest
