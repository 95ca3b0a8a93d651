/*
 * Runs a chest that opens once pressed. The press handler picks which scene to notify, then starts
 * the opening, which moves the actor, switches its animation and chains timers for the sparkles.
 * The opening can also be started by name through the registry, without a press. `_delay` blocks
 * presses until something clears it, and the opening leaves it set.
 */
#include "scripts/ActorEvents_108.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/ElasticInOut.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

namespace motion = com::vantrel::utils::motion;

void ActorEvents_108::forwardMessage(std::string_view) {}

void ActorEvents_108::init() {
    InterfaceRules::armAfterCreation(*this);
    InterfaceRules::onPress<ActorEvents_108>(*this, [](ActorEvents_108& self) { self.press(); });
}

void ActorEvents_108::press() {
    if (_delay) {
        return;
    }
    // Game over is tested first and wins if both flags are set; with neither, the press does
    // nothing and `_delay` stays false.
    const bool gameOver = InterfaceRules::sceneFlag("gameover", "_gameover");
    if (!gameOver && !InterfaceRules::sceneFlag("title", "_title")) {
        return;
    }
    // Set before the scene is told, so a press arriving meanwhile is ignored.
    _delay = true;
    if (gameOver) {
        sayToScene("gameover", "_customEvent_chest");
    } else {
        setValueForScene("title", "_action", "chest");
        sayToScene("title", "_customEvent_action");
    }
    _customEvent_things();
}

void ActorEvents_108::_customEvent_things() {
    // Set here as well, for calls that do not come through press().
    _delay = true;
    GameRules::playEffect("chest1");
    // On a 320 by 480 screen the target is 160 - 13 = 147 across and 307.2, rounded to 307, down.
    actor->moveTo(GameRules::roundHalfUp(getScreenWidth() * 0.5 - 13),
                  GameRules::roundHalfUp(getScreenHeight() * 0.64), 0.15, motion::Easing::elasticInOut);
    actor->switchAnimation("open");
    InterfaceRules::sparkles(actor, 8, 0.5, HUD_LAYER);
    // The repeating sparkles are started from inside this timer, so they cannot begin before the
    // "sparkle" animation.
    InterfaceRules::after<ActorEvents_108>(*this, 500, [](ActorEvents_108& self) {
        self.actor->switchAnimation("sparkle");
        InterfaceRules::sparkles(self.actor, 5, 0.5, HUD_LAYER);
        InterfaceRules::every<ActorEvents_108>(self, 500, [](ActorEvents_108& self) {
            InterfaceRules::sparkles(self.actor, randomInt(0, 2), 0.5, HUD_LAYER);
        });
    });
}

void ActorEvents_108::define(runtime::Registry& registry) {
    registry.define<ActorEvents_108>("scripts.ActorEvents_108", "com.vantrel.behavior.ActorScript")
        .field("_delay", &ActorEvents_108::_delay)
        .method("_customEvent_things", &ActorEvents_108::_customEvent_things);
    setNameMap("scripts.ActorEvents_108", {{"delay", "_delay"}});
}

} // namespace scripts
