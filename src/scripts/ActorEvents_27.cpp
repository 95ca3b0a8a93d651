/*
 * Runs an enemy that sways and fires on a timer that renews itself, with a spin that holds its
 * fire. The opening, the shot and the closing are separate delayed steps, so each checks
 * `_assault` again before it acts. The spin sets that flag and its own task clears it.
 */
#include "scripts/ActorEvents_27.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

namespace scripts {

using Kit = Design_5_5_Enemy;

namespace {
constexpr double OPEN_MS = 300;
constexpr double CLOSE_MS = 100;
constexpr int FRAME_JITTER_MS = 10;

} // namespace

void ActorEvents_27::init() {
    // A whirl can drag it wholly past a side edge; simulated there, its sway still brings it back.
    actor->makeAlwaysSimulate();
    // One sway and one chain of shots for each live player; with no live player it does neither.
    for (std::size_t i = 0; i < Kit::livePlayers().size(); ++i) {
        Kit::sway(*this);
        Kit::later(*this, Kit::msBetween(1, 4), [](ActorEvents_27& self) { self.shoot(); });
    }
    Kit::jitterFrames(*actor, FRAME_JITTER_MS);
}

void ActorEvents_27::shoot() {
    if (!_assault) {
        Kit::animate(*actor, "shoot");
        Kit::later(*this, OPEN_MS, [](ActorEvents_27& self) {
            // A spin may have begun in the 300 ms since the opening; the shot is then dropped and
            // the spin's animation left alone.
            if (self._assault) {
                return;
            }
            GameRules::playEffect("clamshot");
            Kit::make(CLAM_SHOT, self.actor->getXCenter() - 2,
                      self.actor->getY(true) + self.actor->getHeight(), PLAY_LAYER);
            Kit::later(self, CLOSE_MS, [](ActorEvents_27& self) {
                // Checked once more, as a spin begun in the last 100 ms must not be replaced by
                // the static animation.
                if (!self._assault) {
                    Kit::animate(*self.actor, "static");
                }
            });
        });
    }
    // Outside the check above: a spin costs this shot but not the chain, which tries again 4.5 to
    // 6 s later.
    Kit::later(*this, Kit::msBetween(4.5, 6), [](ActorEvents_27& self) { self.shoot(); });
}

void ActorEvents_27::spin() {
    // A call during a spin is ignored, so it neither lengthens the spin nor adds a second task
    // that would end it early.
    if (_assault) {
        return;
    }
    Kit::animate(*actor, "spin");
    _assault = true;
    _firstspin = true;
    // The draw of 6 to 10 times 400 makes a spin of 2400 to 4000 ms.
    Kit::later(*this, Script::randomFloatBetween(6, 10) * 400, [](ActorEvents_27& self) {
        self._assault = false;
        Kit::animate(*self.actor, "static");
    });
}

void ActorEvents_27::title() {
    Kit::later(*this, Kit::msBetween(4, 7), [](ActorEvents_27& self) { self.shoot(); });
    Kit::every(*this, Kit::msBetween(5, 12), [](ActorEvents_27& self) { self.spin(); });
}

void ActorEvents_27::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_27;
    registry.define<T>("scripts.ActorEvents_27", "com.vantrel.behavior.ActorScript")
        .field("_spawnX", &T::_spawnX)
        .field("_assault", &T::_assault)
        .field("_firstspin", &T::_firstspin)
        .method("_customEvent_shoot", Kit::event(&T::shoot))
        .method("_customEvent_spin", Kit::event(&T::spin))
        .method("_customEvent_title", Kit::event(&T::title));
    Script::setNameMap("scripts.ActorEvents_27",
                       {{"spawnX", "_spawnX"}, {"assault", "_assault"}, {"firstspin", "_firstspin"}});
}

} // namespace scripts
