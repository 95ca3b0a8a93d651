#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/Dynamic.h"
#include "scripts/GameHost.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace playertest {

// Recording stand-in for the run scene's "SceneEvents_0": the fields the player's side reads and writes.
class RunSceneStandIn : public com::vantrel::behavior::SceneScript {
public:
    using SceneScript::SceneScript;
    void forwardMessage(std::string_view) override {}
    runtime::Dynamic _health = 3;
    runtime::Dynamic _big = 0;
    runtime::Dynamic _enemies = 1;
    runtime::Dynamic _rings = 0;
    runtime::Dynamic _totalrings = 0;
    runtime::Dynamic _achtext1 = "";
    runtime::Dynamic _flawless = true;
    runtime::Dynamic _flawlessconsec = 0;
    runtime::Dynamic _currentwave = 0;
    runtime::Dynamic _gamescore = 0;
    runtime::Dynamic _sincevendor = 0;
    runtime::Dynamic _gamewaves = 0;
};

// Stand-in for "Enemy": `_customEvent_dmg` takes a hit point and recycles the enemy at 0; `_customEvent_heal`
// marks it healed.
class EnemyStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    void forwardMessage(std::string_view) override {}
    runtime::Dynamic _health = 1;
    bool _healed = false;
    bool _whirled = false;
};

// The player's side on the real game: the other parts' scene behaviours left out, stand-ins for the run
// scene and the enemy, and a dolphin at (32, 110) under control.
class PlayerGame : public gametest::GameTest {
protected:
    // Ends the scene first: its clean-up breaks the cycles between actors and their scripts.
    void TearDown() override;
    // Starts the scene; `configure` runs before the engine starts (after the stand-ins are registered).
    void startRun(const std::function<void()>& configure = {});
    // A dolphin on the play layer; its "Movement" under control unless `control` is false.
    ActorPtr makePlayer(double x = 32, double y = 110, bool control = true);

    runtime::Dynamic movement(std::string_view field) const { return value(player, "Movement", field); }
    double number(std::string_view field) const;
    void setMovement(std::string_view field, const runtime::Dynamic& to) {
        setValue(player, "Movement", field, to);
    }
    double sceneNumber(std::string_view field) const;

    // The effect names said to "soundblocks", in order, with their steps: "12 vrennshot".
    std::vector<std::string> effects() const;
    // Whether an achievement key has been unlocked (holds a time).
    bool unlocked(const std::string& key) const;
    void holdKey(const std::string& control);
    void releaseKey(const std::string& control);
    int filterCount(const ActorPtr& actor) const;
    // Runs `count` single steps: those (from 1) after which more Particles live than before.
    std::vector<int> particleSteps(int count);

    ActorPtr player;
};

} // namespace playertest
