// The small rules the enemy sheets share, beside the enemy behaviour that uses them most.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "scripts/Design_5_5_Enemy.h"
#include "scripts/GameRules.h"

#include <cmath>
#include <numbers>
#include <typeinfo>

namespace scripts {

std::string Design_5_5_Enemy::typeName(const Actor& actor) {
    // An actor without a type gets an empty name, which matches none of the kinds compared in the
    // enemy's code.
    return actor.getType() ? actor.getType()->name : std::string();
}

Design_5_5_Enemy::ActorPtr Design_5_5_Enemy::make(int typeID, double x, double y, int layerID) {
    const auto type = Script::getActorType(typeID);
    // A caller that goes on to use the result must test it for null, as heal does with its shield.
    if (!type || !Script::engine) {
        return nullptr;
    }
    return Script::createRecycledActorOnLayer(type, x, y, Script::engine->getLayerById(layerID));
}

void Design_5_5_Enemy::dropFixtures(Actor& actor) {
    // In another physics mode, or without a body, the call does nothing.
    physics::dynamics::PhBody* body = actor.physicsMode == 0 ? actor.getBody() : nullptr;
    if (!body) {
        return;
    }
    physics::dynamics::PhFixture* fixture = body->getFixtureList();
    while (fixture) {
        // Taken before the fixture goes.
        physics::dynamics::PhFixture* next = fixture->getNext();
        body->DestroyFixture(fixture);
        fixture = next;
    }
}

void Design_5_5_Enemy::brighten(Actor& actor) {
    // Stays on until someone clears it; dmg does so with its follow-up task.
    actor.setFilter(GameRules::brightnessFilter(75));
}

void Design_5_5_Enemy::aim(Actor& actor, double targetX, double targetY, double speed) {
    // atan2 takes the signs of both differences, so every direction comes out right without a
    // division by a zero x difference. Differences of 10 and 10 give 45 degrees; a target on the
    // actor's own centre gives 0.
    const double angle =
        std::atan2(targetY - actor.getYCenter(), targetX - actor.getXCenter()) * 180 / std::numbers::pi;
    actor.setVelocity(angle, speed);
}

Design_5_5_Enemy::Actor* Design_5_5_Enemy::otherOf(runtime::Args args) {
    return GameRules::otherParty(args);
}

std::shared_ptr<Design_5_5_Enemy::Script> Design_5_5_Enemy::scriptOf(const Actor& actor,
                                                                     std::string_view behaviorName) {
    // Null covers three cases alike: no behaviour manager, no behaviour of that name, or one
    // without a script.
    if (!actor.behaviors) {
        return nullptr;
    }
    const com::vantrel::behavior::Behavior* behavior = actor.behaviors->find(behaviorName);
    return behavior ? behavior->script : nullptr;
}

double Design_5_5_Enemy::numberOf(const Actor& actor, std::string_view behaviorName, std::string_view field) {
    return GameRules::number(actor.getValue(behaviorName, field));
}

double Design_5_5_Enemy::msBetween(double lowSeconds, double highSeconds) {
    // 0.2 and 0.5 give a delay between 200 and 500 ms.
    return 1000 * Script::randomFloatBetween(lowSeconds, highSeconds);
}

double Design_5_5_Enemy::towards(double from, double to) {
    return from < to ? 1 : (from > to ? -1 : 0);
}

void Design_5_5_Enemy::fall(Actor& shot, double low, double high) {
    shot.setYVelocity(Script::randomFloatBetween(low, high));
}

void Design_5_5_Enemy::towardsMiddle(Actor& actor, double speed) {
    // The middle is 40: a centre at 41 goes left, one at 40 or less goes right. The speed is
    // expected to be positive, as its sign is the direction.
    actor.setXVelocity(actor.getXCenter() > SCREEN_W / 2 ? -speed : speed);
}

void Design_5_5_Enemy::animate(Actor& actor, const std::string& name) {
    // The actor passes over a name its type lacks.
    actor.setAnimation(name);
}

void Design_5_5_Enemy::jitterFrames(Actor& actor, int jitter) {
    const auto& animation = actor.currAnimation;
    if (!animation) {
        return;
    }
    // A copy, so the new times come from the values before the loop. A frame of 100 ms with a
    // jitter of 20 ends up between 80 and 120; a jitter as large as the duration could bring it to
    // 0.
    const std::vector<int> durations = animation->getFrameDurations();
    for (std::size_t i = 0; i < durations.size(); ++i) {
        animation->setFrameDuration(static_cast<int>(i), durations[i] + Script::randomInt(-jitter, jitter));
    }
}

namespace {

// The script as an enemy's: its own type is told by its type alone.
const Design_5_5_Enemy* asEnemy(const Design_5_5_Enemy::Script* script) {
    // Tested first because typeid on a null pointer's target throws.
    if (!script) {
        return nullptr;
    }
    // The exact class is settled by comparing types; a class derived from it still passes through
    // the slower dynamic cast, which gives null for unrelated scripts.
    return typeid(*script) == typeid(Design_5_5_Enemy) ? static_cast<const Design_5_5_Enemy*>(script)
                                                       : dynamic_cast<const Design_5_5_Enemy*>(script);
}

// Whether the actor's behaviour of that name has the script, without taking a hold of it.
bool hasScript(const Design_5_5_Enemy::Actor& actor, std::string_view behaviorName,
               const Design_5_5_Enemy::Script* script) {
    const com::vantrel::behavior::Behavior* behavior =
        actor.behaviors ? actor.behaviors->find(behaviorName) : nullptr;
    // A null script equals a missing behaviour here, so callers rule that out beforehand.
    return (behavior ? behavior->script.get() : nullptr) == script;
}

} // namespace

// Takes the whole snapshot at once, so the raw pointers and the weak ones describe the same
// moment. A value that is no actor is still kept for value(), but the weak pointers become empty
// and peek then gives null.
void Design_5_5_Enemy::Anchor::set(const runtime::Dynamic& value) {
    written = value;
    const ActorPtr actor = Actor::fromValue(value);
    anchor = actor;
    anchorObject = actor.get();
    const std::shared_ptr<Script> found = actor ? scriptOf(*actor, behaviorName) : nullptr;
    behavior = found;
    script = found.get();
    enemy = asEnemy(script);
    // Written in life 2, the anchor keeps 2; after a renew the script counts 3 and peek refuses
    // it, though the object is the same.
    life = enemy ? enemy->lives : 0;
    manager = actor ? actor->behaviors.get() : nullptr;
    behaviorCount = manager ? manager->getBehaviors().size() : 0;
    entryObject = manager ? manager->find(behaviorName) : nullptr;
    entry = entryObject ? entryObject->weak_from_this() : std::weak_ptr<const runtime::Object>();
}

bool Design_5_5_Enemy::Anchor::stillHasScript() const {
    // The order matters: entryObject may be read only while entry lives, and manager only once it
    // proves to be the actor's present one. The caller must already know that the anchor has not
    // expired.
    if (!entry.expired() && anchorObject->behaviors.get() == manager &&
        manager->getBehaviors().size() == behaviorCount && entryObject->script.get() == script) {
        return true;
    }
    // Reached for example when the list has grown from 4 behaviours to 5: the name is looked up
    // afresh, and the anchor holds if it still leads to the same script.
    return hasScript(*anchorObject, behaviorName, script);
}

// Expiry is tested before stillHasScript, which follows raw pointers. For a script that is no
// enemy both life counts are 0, so that last test passes.
Design_5_5_Enemy::Actor* Design_5_5_Enemy::Anchor::peek() const {
    // Not expired: the objects are still the ones written, and they stay while the caller keeps the step.
    if (anchor.expired() || behavior.expired() || !stillHasScript() || (enemy ? enemy->lives : 0) != life) {
        return nullptr;
    }
    return anchorObject;
}

Design_5_5_Enemy::ActorPtr Design_5_5_Enemy::Anchor::same() const {
    // The lock comes after the checks and gives the caller a hold that peek does not.
    return peek() ? anchor.lock() : nullptr;
}

Design_5_5_Enemy::ActorPtr Design_5_5_Enemy::Anchor::alive() const {
    ActorPtr actor = same();
    // A dead anchor that has not been renewed passes same but is refused here.
    return actor && actor->isAlive() ? actor : nullptr;
}

} // namespace scripts
