/*
 * Init launches the spark and picks _targetx, then jolt and dash schedule each other in turn for
 * as long as their tasks run. A jolt throws it mostly sideways, a dash steers it back towards
 * _targetx.
 */
#include "scripts/ActorEvents_92.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"

namespace scripts {

using Kit = Design_5_5_Enemy;

namespace {

constexpr double BELOW = Kit::SCREEN_H + 10;
constexpr double ABOVE = -10;

} // namespace

void ActorEvents_92::init() {
    // This aim stands only when no player is alive; otherwise the loop replaces it, and the last
    // live player decides both course and _targetx.
    Kit::aim(*actor, _targetx, BELOW, Script::randomFloatBetween(4, 6));
    for (const Kit::ActorPtr& player : Kit::livePlayers()) {
        Kit::aim(*actor, player->getXCenter(), player->getYCenter(), Script::randomFloatBetween(2, 4));
        _targetx = player->getXCenter() + Script::randomInt(-4, 4);
    }
    Kit::later(*this, Kit::msBetween(0.25, 0.5), [](ActorEvents_92& self) { self.jolt(); });
}

void ActorEvents_92::jolt() {
    actor->setXVelocity(Script::randomFloatBetween(-9, 9));
    // Zero or negative, so a jolt never pushes the spark down; only the aimed moves do.
    actor->setYVelocity(Script::randomFloatBetween(-1, 0));
    Kit::later(*this, Kit::msBetween(0.04, 0.1), [](ActorEvents_92& self) { self.dash(); });
}

void ActorEvents_92::dash() {
    // Read anew at each dash, so a spark whirled in flight turns upwards at its next dash.
    const bool whirled = Script::asBoolean(actor->getValue("projectile", "_whirld"));
    Kit::aim(*actor, _targetx, whirled ? ABOVE : BELOW, Script::randomFloatBetween(4, 6));
    Kit::later(*this, Kit::msBetween(0.08, 0.2), [](ActorEvents_92& self) { self.jolt(); });
}

void ActorEvents_92::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_92;
    registry.define<T>("scripts.ActorEvents_92", "com.vantrel.behavior.ActorScript")
        .field("_collision", &T::_collision)
        .field("_targetx", &T::_targetx)
        .method("_customEvent_jolt", Kit::event(&T::jolt));
    Script::setNameMap("scripts.ActorEvents_92", {{"collision", "_collision"}, {"targetx", "_targetx"}});
}

} // namespace scripts
