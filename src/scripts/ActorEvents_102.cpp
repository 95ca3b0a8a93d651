/*
 * Runs a button whose animation name doubles as its action key. A press passes that key to the
 * "title" scene, and three of the keys also select a text label, drawn shortly after creation and
 * removed when the actor is killed. `_delay` starts true and blocks presses while it stays so.
 */
#include "scripts/ActorEvents_102.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/GameRules.h"
#include "scripts/InterfaceRules.h"

#include <array>
#include <utility>

namespace scripts {

namespace {

// The three action keys that carry a drawn label.
constexpr std::array<std::pair<const char*, const char*>, 3> LABELS{{
    {"creatures", "Creatures"},
    {"achievements", "Achievements"},
    {"leaderboard", "Leaderboard"},
}};

// Compares by content, not by pointer; null means the key has no label, which both callers test
// for.
const char* labelOf(const std::string& key) {
    for (const auto& [name, label] : LABELS) {
        if (key == name) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

void ActorEvents_102::forwardMessage(std::string_view) {}

void ActorEvents_102::init() {
    InterfaceRules::armAfterCreation(*this);
    InterfaceRules::after<ActorEvents_102>(*this, 100, [](ActorEvents_102& self) { self.drawLabel(); });
    InterfaceRules::onPress<ActorEvents_102>(*this, [](ActorEvents_102& self) {
        if (self._delay) {
            return;
        }
        // The event carries no argument, so the key is stored in the scene first.
        setValueForScene("title", "_action", self.actor->getAnimation());
        InterfaceRules::click();
        sayToScene("title", "_customEvent_action");
    });
    InterfaceRules::onKilled<ActorEvents_102>(*this, [](ActorEvents_102& self) {
        // The label text is also the handle for removing the drawing, so it is looked up from the
        // animation again.
        if (const char* label = labelOf(self.actor->getAnimation())) {
            InterfaceRules::removeDraw(label);
        }
    });
}

void ActorEvents_102::drawLabel() {
    const char* label = labelOf(actor->getAnimation());
    if (!label) {
        return;
    }
    // Centred on the screen, not on the actor: a 60 wide label on a 320 wide screen starts at 160
    // - 30 = 130.
    const double x = getScreenWidth() * 0.5 - InterfaceRules::textWidth(label) * 0.5;
    InterfaceRules::draw(label, x, actor->getY(true) + 2);
}

void ActorEvents_102::_customEvent_spark() {
    InterfaceRules::every<ActorEvents_102>(*this, 500, [](ActorEvents_102& self) {
        InterfaceRules::sparkles(self.actor, randomInt(0, 2), 0.5, 0);
    });
}

void ActorEvents_102::define(runtime::Registry& registry) {
    registry.define<ActorEvents_102>("scripts.ActorEvents_102", "com.vantrel.behavior.ActorScript")
        .field("_delay", &ActorEvents_102::_delay)
        .method("_customEvent_spark", &ActorEvents_102::_customEvent_spark);
    setNameMap("scripts.ActorEvents_102", {{"delay", "_delay"}});
}

} // namespace scripts
