/*
 * Opens the menu on a press by sending an event to the "menu" scene, after a click sound.
 */
#include "scripts/ActorEvents_104.h"

#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

void ActorEvents_104::forwardMessage(std::string_view) {}

void ActorEvents_104::init() {
    InterfaceRules::onPress<ActorEvents_104>(*this, [](ActorEvents_104&) {
        // One of the two flags is enough; with both unset the press is dropped without a sound.
        if (!InterfaceRules::sceneFlag("SceneEvents_0", "_game") &&
            !InterfaceRules::sceneFlag("title", "_title")) {
            return;
        }
        InterfaceRules::click();
        sayToScene("menu", "_customEvent_menu");
    });
}

void ActorEvents_104::define(runtime::Registry& registry) {
    registry.define<ActorEvents_104>("scripts.ActorEvents_104", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
