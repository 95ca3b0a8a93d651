/*
 * Gives a short-lived actor three sparks, then passes its text on and recycles it. All of it is
 * set up in init as delayed tasks, and the last one reads `_text` only when it runs, so a text set
 * shortly after init still counts.
 */
#include "scripts/ActorEvents_36.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

namespace {

// "pants" stands for no text.
constexpr const char* NO_TEXT = "pants";
// Both ends are cut to whole numbers: a left edge of 100.6 and a width of 50 draw x from 100 to
// 150.
void spark(com::vantrel::models::Actor& actor) {
    const double left = actor.getX(true);
    const int x =
        InterfaceRules::Script::randomInt(static_cast<int>(left), static_cast<int>(left + actor.getWidth()));
    InterfaceRules::make(PARTICLE, x, actor.getYCenter(), PLAY_LAYER);
}

} // namespace

void ActorEvents_36::forwardMessage(std::string_view) {}

void ActorEvents_36::init() {
    if (engine && engine->isPaused()) {
        actor->moveToLayer(engine->getLayerById(HUD_LAYER).get());
    }
    for (int i = 0; i < 3; ++i) {
        // Each delay is 20 to 110 ms, so the sparks are due before the actor is recycled at 120
        // ms.
        InterfaceRules::after<ActorEvents_36>(*this, randomFloatBetween(0.02, 0.11) * 1000,
                                              [](ActorEvents_36& self) { spark(*self.actor); });
    }
    // Not looking at the pause: a text put up while paused is handed on even if the pause has ended.
    InterfaceRules::after<ActorEvents_36>(*this, 120, [](ActorEvents_36& self) {
        if (self._text != NO_TEXT) {
            const runtime::Dynamic shown = getValueForScene("SceneEvents_0", "_PauseDraw");
            if (shown.isArray()) {
                shown.push(self._text);
            }
        }
        // Reached with or without a text; if the scene's value is not an array, the text is
        // dropped.
        recycleActor(self.actor);
    });
}

void ActorEvents_36::define(runtime::Registry& registry) {
    registry.define<ActorEvents_36>("scripts.ActorEvents_36", "com.vantrel.behavior.ActorScript")
        .field("_text", &ActorEvents_36::_text);
    setNameMap("scripts.ActorEvents_36", {{"text", "_text"}});
}

} // namespace scripts
