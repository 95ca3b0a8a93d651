#include "scripts/ActorEvents_71.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"

namespace scripts {

using Kit = Design_5_5_Enemy;

void ActorEvents_71::init() {
    if (m_follow.isNull()) {
        m_follow = Kit::listener(*this, [](ActorEvents_71& self, runtime::Args) {
            if (self._Bye) {
                return;
            }
            // A Mantaray taken back from the pool, or none, is a lost anchor: the lance flies on alone.
            // Not held: moving the lance cannot end the Mantaray.
            const Kit::Actor* const anchor = self._Anchor.peek();
            if (anchor && anchor->isAlive()) {
                self.actor->setXCenter(anchor->getXCenter());
            } else {
                self._Bye = true;
            }
        });
    }
    addWhenUpdatedListener(actor, m_follow);
}

void ActorEvents_71::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_71;
    registry.define<T>("scripts.ActorEvents_71", "com.vantrel.behavior.ActorScript")
        .field("_collision", &T::_collision)
        .property(
            "_Anchor", [](T& self) { return self._Anchor.value(); },
            [](T& self, const runtime::Dynamic& value) { self._Anchor.set(value); })
        .field("_Bye", &T::_Bye);
    Script::setNameMap("scripts.ActorEvents_71",
                       {{"collision", "_collision"}, {"Anchor", "_Anchor"}, {"Bye", "_Bye"}});
}

} // namespace scripts
