/*
 * Runs a timed cycle as a chain of delayed callbacks: hide leads to pop, pop to shoot and summon,
 * and summon back to hide. The steps share _hit, which hit sets; a pending step is not cancelled
 * but tests the flag when it fires and stops there. When the hit wears off, hit clears the flag
 * and starts again at hide. title runs a separate repeating loop that does not read _hit.
 */
#include "scripts/ActorEvents_49.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

namespace scripts {

using Kit = Design_5_5_Enemy;

namespace {
constexpr double STEP_MS = 400;
constexpr double TO_SUMMON_MS = 2000;

} // namespace

void ActorEvents_49::init() {
    actor->makeAlwaysSimulate();
    // One first hide is scheduled for each live player, so with no player alive the cycle does not
    // start.
    for (std::size_t i = 0; i < Kit::livePlayers().size(); ++i) {
        Kit::later(*this, Kit::msBetween(0.75, 3), [](ActorEvents_49& self) { self.hide(); });
    }
}

void ActorEvents_49::towardsMiddle(double low, double high) {
    Kit::towardsMiddle(*actor, Script::randomFloatBetween(low, high));
}

void ActorEvents_49::show(bool visible) {
    actor->fadeTo(visible ? 1 : 0, 0);
}

void ActorEvents_49::shoot() {
    Kit::make(OCTO_SHOT, actor->getXCenter() - 4, actor->getY(true) + 3, PLAY_LAYER);
}

// The first drift lasts 4 to 6 steps of 400 ms, so 1600 to 2400 ms, then one more step passes for
// the fade. The actor turns invisible only after that, and pop follows 3 to 5 s later.
void ActorEvents_49::hide() {
    Kit::animate(*actor, "fading");
    actor->moveToBottom();
    towardsMiddle(1, 2.5);
    Kit::later(*this, Script::randomInt(4, 6) * STEP_MS, [](ActorEvents_49& self) {
        if (self._hit) {
            return;
        }
        self.towardsMiddle(3, 5);
        Kit::animate(*self.actor, "fade");
        Kit::later(self, STEP_MS, [](ActorEvents_49& self) {
            if (self._hit) {
                return;
            }
            self.show(false);
            Kit::animate(*self.actor, "gone");
            Kit::later(self, Kit::msBetween(3, 5), [](ActorEvents_49& self) {
                if (!self._hit) {
                    self.pop();
                }
            });
        });
    });
}

void ActorEvents_49::pop() {
    if (_hit) {
        return;
    }
    for (const Kit::ActorPtr& player : Kit::livePlayers()) {
        actor->setXCenter(player->getXCenter() - Script::randomInt(-7, 7));
        // Without this, a sideways drift left over from hide would carry it away from the player's
        // x.
        actor->setXVelocity(0);
        actor->setY(Kit::SCREEN_H / 4 + Script::randomInt(-20, 20));
        GameRules::playEffect("octoin");
        Kit::animate(*actor, "pop");
        show(true);
        // Counted from surfacing: idle at 400 ms, the shot at 800 ms and the summon at 2800 ms.
        Kit::later(*this, STEP_MS, [](ActorEvents_49& self) {
            if (self._hit) {
                return;
            }
            Kit::animate(*self.actor, "idle");
            Kit::later(self, STEP_MS, [](ActorEvents_49& self) {
                if (self._hit) {
                    return;
                }
                self.shoot();
                Kit::later(self, TO_SUMMON_MS, [](ActorEvents_49& self) {
                    if (!self._hit) {
                        self.summon();
                    }
                });
            });
        });
    }
}

void ActorEvents_49::summon() {
    const int n = Script::randomInt(2, 5);
    // Each squid gets its own slot of 0 to 5 steps, so 0 to 2000 ms, and two may share one. The
    // return to hide waits 6 steps, 2400 ms, to come after the last slot.
    for (int i = 0; i < n; ++i) {
        Kit::later(*this, Script::randomInt(0, 5) * STEP_MS, [](ActorEvents_49& self) { self.summonOne(); });
    }
    Kit::later(*this, 6 * STEP_MS, [](ActorEvents_49& self) {
        if (!self._hit) {
            self.hide();
        }
    });
}

// summon queues these calls ahead, so a hit or leaving the screen is tested here, for each squid,
// when it is due.
void ActorEvents_49::summonOne() {
    if (_hit || !actor->isOnScreen()) {
        return;
    }
    Kit::later(*this, 0, [](ActorEvents_49&) { GameRules::playEffect("wig"); });
    Kit::later(*this, 100, [](ActorEvents_49&) { GameRules::playEffect("wig"); });
    const Kit::ActorPtr squid =
        Kit::make(WIGGLE_SQUID, actor->getXCenter() - 2, actor->getY(true) + 8, PLAY_LAYER);
    if (!squid) {
        return;
    }
    // The values go in before the shout, so that they are set when the event runs.
    squid->setValue("Enemy", "_loot", -100);
    squid->setValue("ActorEvents_2", "_assault", true);
    squid->shout("_customEvent_assault");
}

// A further hit while _hit is set changes nothing, so the recovery of 3.5 to 4.5 s is not
// extended.
void ActorEvents_49::hit() {
    if (_hit) {
        return;
    }
    _hit = true;
    Kit::animate(*actor, "idle");
    towardsMiddle(2.25, 3);
    Kit::later(*this, Kit::msBetween(1, 2), [](ActorEvents_49& self) { self.towardsMiddle(2.25, 3); });
    Kit::later(*this, Kit::msBetween(3.5, 4.5), [](ActorEvents_49& self) {
        self._hit = false;
        self.hide();
    });
}

void ActorEvents_49::title() {
    // The interval is drawn once, here, not again for each round.
    Kit::every(*this, Kit::msBetween(5.5, 10), [](ActorEvents_49& self) {
        Kit::animate(*self.actor, "fading");
        Kit::later(self, 6 * STEP_MS, [](ActorEvents_49& self) {
            Kit::animate(*self.actor, "fade");
            Kit::later(self, STEP_MS, [](ActorEvents_49& self) {
                self.show(false);
                Kit::animate(*self.actor, "gone");
                Kit::later(self, Kit::msBetween(2, 4), [](ActorEvents_49& self) {
                    self.show(true);
                    Kit::animate(*self.actor, "pop");
                    self.shoot();
                    Kit::later(self, STEP_MS,
                               [](ActorEvents_49& self) { Kit::animate(*self.actor, "idle"); });
                });
            });
        });
    });
}

void ActorEvents_49::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_49;
    const auto event = [](void (T::*member)()) { return Kit::event(member); };
    registry.define<T>("scripts.ActorEvents_49", "com.vantrel.behavior.ActorScript")
        .field("_hit", &T::_hit)
        .field("_hittimer", &T::_hittimer)
        .field("_hide", &T::_hide)
        .field("_pop", &T::_pop)
        .method("_customEvent_hide", event(&T::hide))
        .method("_customEvent_pop", event(&T::pop))
        .method("_customEvent_hit", event(&T::hit))
        .method("_customEvent_title", event(&T::title));
    Script::setNameMap("scripts.ActorEvents_49",
                       {{"hit", "_hit"}, {"hittimer", "_hittimer"}, {"hide", "_hide"}, {"pop", "_pop"}});
}

} // namespace scripts
