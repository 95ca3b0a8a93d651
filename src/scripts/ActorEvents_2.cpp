#include "scripts/ActorEvents_2.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

namespace scripts {

using Kit = Design_5_5_Enemy;

namespace {
constexpr double TURN_MS = 750;
constexpr double GONE_MS = 50;
constexpr double EDGE = 5;

// A speed of the drawn size, negative when the coin (or the side) says so.
double signedSpeed(bool negative, double low, double high) {
    const double size = Kit::Script::randomFloatBetween(low, high);
    return negative ? -size : size;
}

} // namespace

void ActorEvents_2::init() {
    actor->makeAlwaysSimulate();
    actor->moveToBottom();
    _spawnX = actor->getX(true);
    _spawnY = actor->getY(true);
    Kit::every(*this, Kit::msBetween(0.25, 0.4), [](ActorEvents_2& self) { self.wiggle(); });
    if (m_touch.isNull()) {
        // The place first: every squid asks it every step, and only one that has left needs the behaviour's
        // state.
        m_leave = Kit::unheld(*this, [enabled = EnabledFlag()](ActorEvents_2& self, runtime::Args) {
            const double y = self.actor->getY(true);
            if ((y > Kit::SCREEN_H + EDGE || y < -EDGE) && enabled(self)) {
                Script::recycleActor(self.actor);
            }
        });
        // The touches of the player and of other enemies in one listener: the other party is of one group,
        // so it is told once for both.
        m_touch = Kit::unheld(*this, [enabled = EnabledFlag()](ActorEvents_2& self, runtime::Args args) {
            Kit::Actor* const other = GameRules::otherParty(args);
            if (!other) {
                return;
            }
            // The group's ID first: the touches are mostly of other squids.
            if (other->getGroupID() == PLAYERS_GROUP) {
                if (GameRules::inGroup(*other, PLAYERS_GROUP) && enabled(self)) {
                    self.touch(*other);
                }
                return;
            }
            // Only a turned squid hurts what it touches: told first, as the squids touch each other all the
            // time.
            if (!self._reverse || !enabled(self) || !GameRules::inGroup(*other, ENEMIES_GROUP)) {
                return;
            }
            // Held for both calls: the own damage's listeners may end the other actor.
            const auto held = other->weak_from_this().lock();
            self.actor->shout("_customEvent_dmg");
            if (held) {
                other->shout("_customEvent_dmg");
            }
        });
    }
    addCollisionListener(actor, m_touch);
    addWhenUpdatedListener(actor, m_leave);
}

void ActorEvents_2::wiggle() {
    if (_assault) {
        return;
    }
    const double x = actor->getX(true);
    bool left = x > _spawnX;
    if (x == _spawnX) {
        _rand = Script::randomInt(0, 1);
        left = _rand == 1;
    }
    Kit::animate(*actor, left ? "left" : "right");
    actor->setXVelocity(signedSpeed(left, 3, 5));
    const double y = actor->getY(true);
    bool up = y > _spawnY;
    if (y == _spawnY) {
        _rand = Script::randomInt(0, 1);
        up = _rand == 1;
    }
    actor->setYVelocity(signedSpeed(up, 0.5, 1.5));
}

void ActorEvents_2::assault() {
    if (_reverse) {
        return;
    }
    _assault = true;
    actor->moveToTop();
    for (const Kit::ActorPtr& player : Kit::livePlayers()) {
        Kit::aim(*actor, player->getXCenter(), player->getYCenter(), Script::randomFloatBetween(2, 6));
        Kit::animate(*actor, actor->getXVelocity() > 0 ? "redright" : "redleft");
        Kit::later(*this, Kit::msBetween(0.25, 0.5), [](ActorEvents_2& self) { self.swerve(); });
    }
}

void ActorEvents_2::swerve() {
    if (_reverse || actor->getY(true) > Kit::SCREEN_H / 2) {
        return;
    }
    actor->setYVelocity(Script::randomFloatBetween(-1, 0));
    const bool left = actor->getX(true) > _spawnX;
    Kit::animate(*actor, left ? "redleft" : "redright");
    actor->setXVelocity(signedSpeed(left, 3, 5));
    Kit::later(*this, Kit::msBetween(0.15, 0.3), [](ActorEvents_2& self) { self.assault(); });
}

void ActorEvents_2::reverse() {
    if (!_assault) {
        return;
    }
    _reverse = true;
    Kit::later(*this, TURN_MS, [](ActorEvents_2& self) {
        self.actor->setYVelocity(Script::randomFloatBetween(-8, -6));
        self.actor->setXVelocity(Script::randomFloatBetween(-1.5, 1.5));
    });
}

void ActorEvents_2::touch(com::vantrel::models::Actor& other) {
    other.shout("_customEvent_dmg");
    Kit::brighten(*actor);
    Kit::dropFixtures(*actor);
    Kit::later(*this, GONE_MS, [](ActorEvents_2& self) { Script::recycleActor(self.actor); });
}

void ActorEvents_2::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_2;
    registry.define<T>("scripts.ActorEvents_2", "com.vantrel.behavior.ActorScript")
        .field("_spawnX", &T::_spawnX)
        .field("_spawnY", &T::_spawnY)
        .field("_assault", &T::_assault)
        .field("_reverse", &T::_reverse)
        .field("_rand", &T::_rand)
        .method("_customEvent_assault",
                [](T& self, runtime::Args) -> runtime::Dynamic {
                    self.assault();
                    return {};
                })
        .method("_customEvent_reverse", [](T& self, runtime::Args) -> runtime::Dynamic {
            self.reverse();
            return {};
        });
    Script::setNameMap("scripts.ActorEvents_2", {{"spawnX", "_spawnX"},
                                                 {"spawnY", "_spawnY"},
                                                 {"assault", "_assault"},
                                                 {"reverse", "_reverse"},
                                                 {"rand", "_rand"}});
}

} // namespace scripts
