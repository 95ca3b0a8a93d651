/*
 * Moves a shield along with its anchor by copying the anchor's velocity at each update, then fades
 * and recycles it. A timer set in init, the loss of the anchor or too much sideways drift leads to
 * the same end step. When the shield's actor is killed, a listener clears `_shield` on the anchor.
 */
#include "scripts/ActorEvents_21.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "runtime/Registry.h"

#include <cmath>

namespace scripts {

using Kit = Design_5_5_Enemy;

namespace {

constexpr double FADE_SECONDS = 1;
constexpr double GONE_MS = 1000;
constexpr double MAX_DRIFT = 6;

} // namespace

void ActorEvents_21::init() {
    actor->makeAlwaysSimulate();
    Kit::later(*this, Kit::msBetween(3, 5), [](ActorEvents_21& self) { self.end(); });
    // Made once per script object: a reused shield finds both listeners set and only adds them to
    // its actor again.
    if (m_killed.isNull()) {
        m_killed = Kit::listener(*this, [](ActorEvents_21& self, runtime::Args) {
            if (const auto anchor = self._Anchor.same()) {
                anchor->setValue("Enemy", "_shield", false);
            }
        });
        m_follow = Kit::listener(*this, [](ActorEvents_21& self, runtime::Args) { self.follow(); });
    }
    addWhenKilledListener(actor, m_killed);
    addWhenUpdatedListener(actor, m_follow);
}

void ActorEvents_21::follow() {
    // Looked up once a step, and not held: nothing below changes which actor the anchor is or ends it.
    const Kit::Actor* const anchor = _Anchor.peek();
    if (anchor && anchor->isAlive()) {
        actor->setXVelocity(anchor->getXVelocity());
        actor->setYVelocity(anchor->getYVelocity());
    } else if (!_end) {
        end();
    }
    // A dead anchor keeps its last place.
    if (!_end && anchor && std::abs(actor->getX(true) - anchor->getX(true)) > MAX_DRIFT) {
        // Only x is compared: with the anchor at 100, a shield at 106 stays and one at 107 ends.
        end();
    }
}

void ActorEvents_21::end() {
    // Set first, as follow keeps running during the fade and would otherwise start another fade
    // and recycle task at each update.
    _end = true;
    actor->fadeTo(0, FADE_SECONDS, com::vantrel::utils::motion::Easing::linear);
    // Matches the one-second fade, so change both constants together; a shorter delay would cut
    // the fade off.
    Kit::later(*this, GONE_MS, [](ActorEvents_21& self) { Script::recycleActor(self.actor); });
}

void ActorEvents_21::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_21;
    registry.define<T>("scripts.ActorEvents_21", "com.vantrel.behavior.ActorScript")
        .property(
            "_Anchor", [](T& self) { return self._Anchor.value(); },
            [](T& self, const runtime::Dynamic& value) { self._Anchor.set(value); })
        .field("_end", &T::_end)
        .method("_customEvent_end", [](T& self, runtime::Args) -> runtime::Dynamic {
            self.end();
            return {};
        });
    Script::setNameMap("scripts.ActorEvents_21", {{"Anchor", "_Anchor"}, {"end", "_end"}});
}

} // namespace scripts
