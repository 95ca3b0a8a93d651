#pragma once

// Steps of the game shared by the play test, the restarts and the soak.

#include "game/PlayDriver.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace play {

class ScriptedPlayer;

// Frames at 65 a second.
constexpr int seconds(double s) {
    return static_cast<int>(s * 65 + 0.5);
}

// The live menu button with that id, or null.
ActorPtr menuButton(const PlayDriver& driver, const std::string& id);
// The first live actor of the type showing the animation (any when empty), or null.
ActorPtr liveActor(const PlayDriver& driver, const std::string& type, const std::string& animation = {});

// Presses what `find` gives until `done` holds: a button ignores presses until it is armed.
Step pressUntil(const std::string& what, std::function<ActorPtr(PlayDriver&)> find,
                std::function<bool(PlayDriver&)> done, int frameLimit, double dx = -1);
Step pressMenu(const std::string& id, std::function<bool(PlayDriver&)> done, int frameLimit = seconds(3));

// The title built and ready for presses.
Step titleUp(int frameLimit = seconds(12));
// "play" pressed on the title until the run has started.
Step playFromTitle();
// On the title after "play": the unfinished-run prompt, then "Resume" until the prompt has gone.
Step resumeUnfinishedRun();
// A daily chest on the title, when one is due, opened and left until the play button stands.
Step openChestsWhileDue();
// "play" on the title, through the selection with nothing slotted when items are owned, until the first
// wave is announced.
Step startRun();
// The player stops dodging until the game-over screen shows its results; a shop on the way is sent off.
Step dieUntilGameOver(ScriptedPlayer& player);
// The game-over screen's "Title" (after its chest, when the score earns one) until the title is up again.
Step backToTitleFromGameOver();
// Escape until the pause menu's main page stands.
Step pauseRun();

// The dolphin's selected power (`_power` of "Movement"), or null without a dolphin.
runtime::Dynamic selectedPower(const PlayDriver& driver);
// On the character sheet: a press on the chooser ("AbilityChooserLeft" or "AbilityChooserRight") until the
// selected power has changed and the chooser is at rest again.
Step stepPower(const std::string& chooser);

// When the shop opens at the next wave start, goodbye and confirm until the Shopkeeper has gone.
Step visitShopIfItOpens();

// Presses the shop's buttons in turn, each once it is offered, then waits for the Shopkeeper to leave.
::testing::AssertionResult pressShopButtons(PlayDriver& driver, std::initializer_list<const char*> keys);

// Run `run` (from 0) of the long play loop, from the title back to it: the chests, a run with a pause
// menu visit every third run and a shop visit every fourth, then the player stops dodging until the game
// over.
Steps soakRun(int run, ScriptedPlayer& player);

// Holding the key for a while moves the dolphin left.
::testing::AssertionResult movesLeft(PlayDriver& driver, SDL_Keycode key);

// The frame as <folder>/<name>.png, checked to be 320 x 560.
Step shot(const std::string& folder, const std::string& name);

bool inRun(const PlayDriver& driver);
bool gameOverShown(const PlayDriver& driver);

} // namespace play
