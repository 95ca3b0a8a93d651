/*
 * Turns a press on the actor into a message for the gameover script. _delay starts true and
 * presses are ignored until it is cleared. The event comes from the current animation, so an actor
 * showing "x" sends "_customEvent_x", and a new animation changes the message.
 */
#include "scripts/ActorEvents_123.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

void ActorEvents_123::forwardMessage(std::string_view) {}

void ActorEvents_123::init() {
    InterfaceRules::armAfterCreation(*this);
    InterfaceRules::onPress<ActorEvents_123>(*this, [](ActorEvents_123& self) { self.press(); });
}

// Stays armed: "gameover" guards its own events against repeats.
void ActorEvents_123::press() {
    if (_delay) {
        return;
    }
    InterfaceRules::click();
    sayToScene("gameover", "_customEvent_" + actor->getAnimation());
}

void ActorEvents_123::define(runtime::Registry& registry) {
    registry.define<ActorEvents_123>("scripts.ActorEvents_123", "com.vantrel.behavior.ActorScript")
        .field("_delay", &ActorEvents_123::_delay);
    setNameMap("scripts.ActorEvents_123", {{"delay", "_delay"}});
}

} // namespace scripts
