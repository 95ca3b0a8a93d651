/*
 * Makes an actor burst into a sparkle and seven particles when it is killed. init() hooks a
 * listener to the actor's death, and the listener calls sparkOut(), which creates the pieces about
 * the actor's centre on the play layer.
 */
#include "scripts/Design_59_59_sparkout.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"

namespace scripts {

using com::vantrel::behavior::Script;

namespace {
constexpr int PARTICLES = 7;

} // namespace

void Design_59_59_sparkout::registerClass(runtime::Registry& registry) {
    registry.define<Design_59_59_sparkout>("scripts.Design_59_59_sparkout",
                                           "com.vantrel.behavior.ActorScript");
    Script::setNameMap("scripts.Design_59_59_sparkout", {{"Actor", "actor"}});
}

void Design_59_59_sparkout::init() {
    if (!actor) {
        return;
    }
    addWhenKilledListener(actor, runtime::Dynamic::newFunction([this](runtime::Args) {
                              const auto behavior = wrapper.lock();
                              // Checked at the moment of the kill, so a behaviour switched off
                              // after init() makes no sparks.
                              if (behavior && behavior->enabled) {
                                  sparkOut();
                              }
                              return runtime::Dynamic();
                          }));
}

void Design_59_59_sparkout::sparkOut() {
    if (!Script::engine) {
        return;
    }
    const auto layer = Script::engine->getLayerById(PLAY_LAYER);
    // A missing sparkle type skips only the sparkle; the particles still follow.
    if (const auto sparkle = Script::getActorType(SPARKLE)) {
        Script::createRecycledActorOnLayer(sparkle, actor->getXCenter() - 4, actor->getYCenter() - 4, layer);
    }
    const auto particle = Script::getActorType(PARTICLE);
    if (!particle) {
        return;
    }
    for (int i = 0; i < PARTICLES; ++i) {
        // Subtracting -4 to 2 shifts each particle by -2 to +4: with the centre at 100, x lies
        // between 98 and 104.
        const double x = actor->getXCenter() - Script::randomInt(-4, 2);
        const double y = actor->getYCenter() - Script::randomInt(-4, 2);
        Script::createRecycledActorOnLayer(particle, x, y, layer);
    }
}

} // namespace scripts
