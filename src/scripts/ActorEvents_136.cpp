/*
 * Sends a bubble upwards with a random speed and look, and recycles it from an update listener
 * once it has left the top of the screen.
 */
#include "scripts/ActorEvents_136.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

namespace {

// A bubble goes once its bottom edge is above this.
constexpr double GONE_ABOVE = -4;

} // namespace

void ActorEvents_136::forwardMessage(std::string_view) {}

void ActorEvents_136::init() {
    // The speed lies between -1.4 and -0.6, so it always points up.
    actor->setYVelocity(randomFloatBetween(-0.4, 0.4) - 1);
    // Bubbles are made below the screen and must rise into view.
    actor->makeAlwaysSimulate();
    actor->switchAnimation(std::to_string(randomInt(0, 5)));
    // Made once and kept for later runs of init. It holds the script weakly, because the script
    // owns m_rise and a strong reference back would keep both alive.
    if (m_rise.isNull()) {
        std::weak_ptr<runtime::Object> weak = weak_from_this();
        m_rise = runtime::Dynamic::newFunction([weak](runtime::Args) {
            const auto held = weak.lock();
            if (!held) {
                return runtime::Dynamic();
            }
            auto& self = static_cast<ActorEvents_136&>(*held);
            if (InterfaceRules::isEnabled(self) &&
                self.actor->getY(true) + self.actor->getHeight() < GONE_ABOVE) {
                recycleActor(self.actor);
            }
            return runtime::Dynamic();
        });
    }
    addWhenUpdatedListener(nullptr, m_rise);
}

void ActorEvents_136::define(runtime::Registry& registry) {
    registry.define<ActorEvents_136>("scripts.ActorEvents_136", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
