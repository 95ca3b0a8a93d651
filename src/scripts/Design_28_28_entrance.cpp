/*
 * Gives an actor its entrance when its behaviour starts: it fades in from invisible while a
 * recycled effect actor appears over it.
 */
#include "scripts/Design_28_28_entrance.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"

namespace scripts {

using com::vantrel::behavior::Script;

namespace {
constexpr double FADE_SECONDS = 0.2;

} // namespace

void Design_28_28_entrance::registerClass(runtime::Registry& registry) {
    registry.define<Design_28_28_entrance>("scripts.Design_28_28_entrance",
                                           "com.vantrel.behavior.ActorScript");
    Script::setNameMap("scripts.Design_28_28_entrance", {{"Actor", "actor"}});
}

void Design_28_28_entrance::init() {
    // Without an owner there is nothing to fade or to take a position from.
    if (!actor) {
        return;
    }
    // Alpha must drop to 0 before the fade starts, or the actor would already be visible.
    actor->setAlpha(0);
    actor->fadeTo(1, FADE_SECONDS, com::vantrel::utils::motion::Easing::linear);
    const auto type = Script::getActorType(SPAWN_EFFECT);
    if (type && Script::engine) {
        // The effect is placed 3 px left of and above the centre. If its type or the engine is
        // missing, the fade still runs.
        Script::createRecycledActorOnLayer(type, actor->getXCenter() - 3, actor->getYCenter() - 3,
                                           Script::engine->getLayerById(PLAY_LAYER));
    }
}

} // namespace scripts
