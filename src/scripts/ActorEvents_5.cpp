/*
 * Gives pickups a shared sequence and builds the ring on top of it. init sets the ring falling,
 * sparkling and listening for the player; a touch reaches pickUp, which removes the fixtures,
 * flashes both actors and ends in the virtual taken. For the ring, taken runs count, which raises
 * the ring totals, feeds two chains with them and recycles the actor. m_taker carries the player
 * across the delayed steps.
 */
#include "scripts/ActorEvents_5.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_2_2_VerticleShooterMovement.h"
#include "scripts/GameRules.h"

#include <array>
#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using com::vantrel::models::Actor;
using runtime::Dynamic;

namespace {
constexpr double DEGREES = 57.29577951308402;

constexpr std::array<GameRules::ChainLevel, 4> RUN_CHAIN = {
    {{"rings1", 10}, {"rings2", 50}, {"rings3", 120}, {"rings4", 300}}};
constexpr std::array<GameRules::ChainLevel, 4> LIFETIME_CHAIN = {
    {{"ringstotal1", 50}, {"ringstotal2", 500}, {"ringstotal3", 5000}, {"ringstotal4", 50000}}};

void particleAt(double x, double y) {
    GameRules::particleBurst(1, x, y);
}

} // namespace

void PickupScript::destroyFixtures(Actor& actor) {
    physics::dynamics::PhBody* body = actor.getBody();
    if (!body) {
        return;
    }
    physics::dynamics::PhFixture* fixture = body->getFixtureList();
    while (fixture) {
        // The next pointer is read first, because the fixture's own link cannot be relied on once
        // it is destroyed.
        physics::dynamics::PhFixture* next = fixture->getNext();
        body->DestroyFixture(fixture);
        fixture = next;
    }
}

void PickupScript::pickUp(const std::shared_ptr<Actor>& player, int particles) {
    for (int i = 0; i < particles; ++i) {
        // The timers get the script as a weak pointer, so a pending particle does not keep it
        // alive.
        Script::runStepLater(
            Script::randomFloatBetween(0.005, 0.02) * 1000, false, weak_from_this(),
            [](runtime::Object& held) {
                const Actor& item = *static_cast<PickupScript&>(held).actor;
                particleAt(item.getXCenter(), item.getYCenter());
            },
            actor);
    }
    // Done at once, before any timer runs, so that the pickup cannot be touched and taken again in
    // the 30 ms before taken.
    destroyFixtures(*actor);
    m_taker = player;
    actor->setFilter(GameRules::brightnessFilter(75));
    player->setFilter(GameRules::brightnessFilter(75));
    Script::runStepLater(
        20, false, weak_from_this(),
        [](runtime::Object& held) {
            auto& self = static_cast<PickupScript&>(held);
            self.actor->clearFilters();
            // The player may be gone by now; lock then gives null and only the pickup's filter is
            // cleared.
            if (const auto taker = self.m_taker.lock()) {
                taker->clearFilters();
            }
            // Nested so that it starts when the flash ends: 20 ms plus 10 ms puts taken 30 ms
            // after the touch.
            Script::runStepLater(
                10, false, self.weak_from_this(),
                [](runtime::Object& later) { static_cast<PickupScript&>(later).taken(); }, self.actor);
        },
        actor);
    actor->fadeTo(0, 0.02, com::vantrel::utils::motion::Easing::linear);
}

void ActorEvents_5::init() {
    actor->setYVelocity(Script::randomFloatBetween(2, 5));
    if (const auto& animation = actor->currAnimation) {
        animation->setFrameDuration(0, Script::randomInt(40, 60));
        // Frames 1, 3 and 4 take the duration just drawn for frame 0, while frame 2 keeps its own.
        // Frames the animation lacks are skipped.
        const int spin = animation->getFrameDurations().at(0);
        for (int frame : {1, 3, 4}) {
            if (frame < animation->getNumFrames()) {
                animation->setFrameDuration(frame, spin);
            }
        }
    }
    actor->killSelfAfterLeavingScreen();
    Script::runStepLater(
        Script::randomFloatBetween(0.25, 0.5) * 1000, true, weak_from_this(),
        [](runtime::Object& held) {
            const Actor& ring = *static_cast<ActorEvents_5&>(held).actor;
            particleAt(ring.getXCenter() - 1, ring.getYCenter() - 1);
        },
        actor);
    for (const auto& player : Design_2_2_VerticleShooterMovement::liveActorsOfType(DOLPHIN)) {
        const Dynamic magnet = player->getValue("Movement", "_magnet");
        // Only a numeric 0 turns homing off; a value that is not a number counts as on.
        if (magnet.isNumber() && magnet.asFloat() == 0) {
            continue;
        }
        // Held weakly so that the periodic task does not keep the player alive; once the player is
        // gone, the task does nothing.
        std::weak_ptr<Actor> target = player;
        Script::runPeriodically(150, Dynamic::newFunction([this, target](runtime::Args) -> Dynamic {
                                    const auto player = target.lock();
                                    // Homing works only below the middle of the screen; higher up
                                    // the ring just keeps falling.
                                    if (!player || actor->getY(true) <= Script::getScreenHeight() * 0.5) {
                                        return {};
                                    }
                                    // atan2 gives radians and the velocity is set in degrees: a
                                    // player straight below has dx 0 and a positive dy, which
                                    // gives 90.
                                    const double angle =
                                        std::atan2(player->getYCenter() - actor->getYCenter(),
                                                   player->getXCenter() - actor->getXCenter()) *
                                        DEGREES;
                                    actor->setVelocity(angle, Script::randomFloatBetween(3, 5));
                                    return {};
                                }),
                                actor);
    }
    if (m_touch.isNull()) {
        m_touch = Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
            const auto behavior = wrapper.lock();
            Actor* const other =
                behavior && behavior->enabled ? GameRules::collidedWith(args, PLAYERS_GROUP) : nullptr;
            if (!other) {
                return {};
            }
            const int particles = Script::randomInt(12, 20);
            GameRules::playEffect("ringpickup");
            pickUp(Actor::fromValue(other->asValue()), particles);
            return {};
        });
    }
    // Attached on every init, outside the null test, because recycling drops the listener while
    // m_touch stays.
    addCollisionListener(actor, m_touch);
}

// The totals are raised before the chains are tested, so this ring counts too: when _totalrings
// goes from 9 to 10, climbChain gets 10, the value paired with rings1. Without a total map the
// lifetime chain gets 0.
void ActorEvents_5::count() {
    const Dynamic total = Script::getGameAttribute("total");
    if (total.ifMap()) {
        total.set("rings", GameRules::number(total.get("rings")) + 1);
    } else {
        runtime::trace("total is no map: the ring is not counted over all runs");
    }
    const auto raise = [](const char* field) {
        Script::setValueForScene("SceneEvents_0", field,
                                 GameRules::number(Script::getValueForScene("SceneEvents_0", field)) + 1);
    };
    raise("_rings");
    raise("_totalrings");
    GameRules::climbChain(RUN_CHAIN,
                          GameRules::number(Script::getValueForScene("SceneEvents_0", "_totalrings")));
    GameRules::climbChain(LIFETIME_CHAIN, total.ifMap() ? GameRules::number(total.get("rings")) : 0);
    Script::recycleActor(actor);
}

} // namespace scripts
