/*
 * Sets up the shared ground of the player tests: it starts the real game with some scripts left
 * out, puts small recording classes in place of the run scene's and the enemy's, and offers short
 * helpers to drive and read the dolphin. A test calls startRun first and makePlayer after it, as
 * actors need the running scene. The reading helpers turn the sheets' dynamic values into plain
 * numbers, and the log of messages into lists that are easy to compare.
 */
#include "PlayerTestHost.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/GameRules.h"

namespace playertest {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

// Registers both classes under the script names the game's data uses, so the engine builds them
// like the real ones. Each field is tied to its name here; a member that is not listed cannot be
// reached by name from tests or other scripts.
void defineStandIns() {
    runtime::Registry& registry = runtime::Registry::global();
    registry.define<RunSceneStandIn>("scripts.SceneEvents_0", "com.vantrel.behavior.SceneScript")
        .field("_health", &RunSceneStandIn::_health)
        .field("_big", &RunSceneStandIn::_big)
        .field("_enemies", &RunSceneStandIn::_enemies)
        .field("_rings", &RunSceneStandIn::_rings)
        .field("_totalrings", &RunSceneStandIn::_totalrings)
        .field("_achtext1", &RunSceneStandIn::_achtext1)
        .field("_flawless", &RunSceneStandIn::_flawless)
        .field("_flawlessconsec", &RunSceneStandIn::_flawlessconsec)
        .field("_currentwave", &RunSceneStandIn::_currentwave)
        .field("_gamescore", &RunSceneStandIn::_gamescore)
        .field("_sincevendor", &RunSceneStandIn::_sincevendor)
        .field("_gamewaves", &RunSceneStandIn::_gamewaves);
    registry.define<EnemyStandIn>("scripts.Design_5_5_Enemy", "com.vantrel.behavior.ActorScript")
        .field("_health", &EnemyStandIn::_health)
        .field("_healed", &EnemyStandIn::_healed)
        .field("_whirled", &EnemyStandIn::_whirled)
        .method("_customEvent_dmg",
                [](EnemyStandIn& self, runtime::Args) -> Dynamic {
                    // The value is dynamic, so it is converted before the subtraction. An enemy
                    // with 2 goes to 1 and stays; one with 1 reaches 0 and is recycled at once.
                    self._health = scripts::GameRules::number(self._health) - 1;
                    if (scripts::GameRules::number(self._health) <= 0) {
                        Script::recycleActor(self.actor);
                    }
                    return {};
                })
        .method("_customEvent_heal", [](EnemyStandIn& self, runtime::Args) -> Dynamic {
            self._healed = true;
            return {};
        });
}

} // namespace

void PlayerGame::startRun(const std::function<void()>& configure) {
    leaveOut({"scripts.Design_55_55_title", "scripts.Design_9_9_grid", "scripts.Design_68_68_soundblocks",
              "scripts.Design_39_39_touchzone", "scripts.Design_53_53_gameover", "scripts.Design_34_34_menu",
              "scripts.Design_22_22_vendor", "scripts.SceneEvents_0", "scripts.Design_5_5_Enemy",
              "scripts.Design_8_8_CannotExitScreen"});
    // Comes after leaveOut, because the two classes take over names that were just left out, and
    // before start, which needs them registered.
    defineStandIns();
    // The function is captured by reference, so it must be called before startRun returns.
    start([&configure] {
        // The host loads the configuration without its controls; the game's start-up loads them.
        com::vantrel::Input::loadInputConfig();
        // The default argument is an empty std::function, and calling that would throw.
        if (configure) {
            configure();
        }
    });
}

void PlayerGame::TearDown() {
    // Dropped first, so the fixture does not keep the dolphin alive past the engine's clean-up.
    player = nullptr;
    // Null when a test never got as far as starting the scene.
    if (engine) {
        engine->cleanup();
    }
    GameTest::TearDown();
}

// Returns the actor and also keeps it in `player`, which movement, number and setMovement read.
// Calling it again points them at the newer dolphin.
gametest::GameTest::ActorPtr PlayerGame::makePlayer(double x, double y, bool control) {
    player = create("Dolphin", x, y, 0);
    if (player && control) {
        setMovement("_Control", true);
    }
    return player;
}

double PlayerGame::number(std::string_view field) const {
    return scripts::GameRules::number(movement(field));
}

double PlayerGame::sceneNumber(std::string_view field) const {
    return scripts::GameRules::number(sceneValue("SceneEvents_0", field));
}

// Takes the step from before the first colon and the name from behind the marker, and skips
// entries that carry no effect.
std::vector<std::string> PlayerGame::effects() const {
    std::vector<std::string> found;
    const std::string marker = "say soundblocks _customBlock_effect ";
    for (const std::string& entry : messages()) {
        const std::size_t at = entry.find(marker);
        if (at != std::string::npos) {
            found.push_back(entry.substr(0, entry.find(':')) + " " + entry.substr(at + marker.size()));
        }
    }
    return found;
}

bool PlayerGame::unlocked(const std::string& key) const {
    const Dynamic map = Script::getGameAttribute("achglobalmap");
    // False when the attribute is no map, and when the key is missing or holds 0.
    return map.ifMap() && scripts::GameRules::number(map.ifMap()->get(key)) != 0;
}

void PlayerGame::holdKey(const std::string& control) {
    Script::simulateKeyPress(control);
}

void PlayerGame::releaseKey(const std::string& control) {
    Script::simulateKeyRelease(control);
}

// The filter list may be null, which counts as no filters.
int PlayerGame::filterCount(const ActorPtr& actor) const {
    return actor->bitmapFilters ? static_cast<int>(actor->bitmapFilters->size()) : 0;
}

std::vector<int> PlayerGame::particleSteps(int count) {
    std::vector<int> found;
    for (int i = 0; i < count; ++i) {
        // Compares live counts, so a step in which as many particles vanish as appear is not
        // reported.
        const std::size_t before = liveOfType("Particle").size();
        step();
        if (liveOfType("Particle").size() > before) {
            found.push_back(i + 1);
        }
    }
    return found;
}

} // namespace playertest
