/*
 * Settles what happens when a shot touches something. init puts the shot in its type's group and
 * attaches listeners that are built once and kept for later lives; the touch listener picks a
 * reaction by the other party's group, and the reaction reads the shot's flags. Those flags can
 * change in flight: a spinning enemy or a bubble shield turns the shot around and alters whom it
 * can hit. Timers clear _collision and _reflect, and _reflect has to go through setOwnFlag because
 * its timer is started by a property listener.
 */
#include "scripts/Design_41_41_projectile.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/ExpoOut.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace scripts {

using com::vantrel::behavior::Script;
using com::vantrel::models::Actor;
namespace motion = com::vantrel::utils::motion;
using runtime::Dynamic;

namespace {
// A flag of another behaviour: set only when a value is there and is true.
bool flagOf(const Dynamic& value) {
    // Testing the kind first makes a missing value or a number count as false.
    return value.isBool() && value.asBool();
}

bool typeNamed(const Actor& actor, std::string_view name) {
    return actor.getType() && actor.getType()->name == name;
}

// Raises a counter of another behaviour and unlocks the key once it reaches the threshold.
void countTowards(Actor& holder, std::string_view behavior, const std::string& key, double threshold) {
    // The count lives on the holder, so hits spread over several actors do not add up. With a
    // threshold of 2, a holder at 1 goes to 2 and unlocks. The callers check first that the
    // achievement is still locked, which ends the counting after that.
    holder.setValue(behavior, "_ach", GameRules::number(holder.getValue(behavior, "_ach")) + 1);
    if (GameRules::number(holder.getValue(behavior, "_ach")) >= threshold) {
        GameRules::unlockAchievement(key);
    }
}

// Puts the actor in another collision group: the engine's group lists, and the body the pair search and
// the listeners read the group from.
void moveToGroup(Actor& actor, int groupID) {
    const int from = actor.getGroupID();
    if (from == groupID) {
        return;
    }
    if (com::vantrel::Engine* engine = Script::engine) {
        const auto old = engine->getGroup(from);
        const auto to = engine->getGroup(groupID);
        // Only an actor found in its old list is entered in the new one. One that is not listed
        // just gets its ids changed below.
        const bool listed =
            old && std::find_if(old->list.begin(), old->list.end(), [&actor](const auto& member) {
                       return member.get() == &actor;
                   }) != old->list.end();
        if (listed) {
            old->removeChild(&actor);
            if (to) {
                to->addChild(std::static_pointer_cast<Actor>(actor.shared_from_this()));
            }
        }
    }
    actor.groupID = groupID;
    if (physics::dynamics::PhBody* body = actor.getBody()) {
        body->groupID = groupID;
        // The content gives each shape its type's group.
        for (physics::dynamics::PhFixture* fixture = body->getFixtureList(); fixture;
             fixture = fixture->getNext()) {
            // A shape that was given some other group of its own keeps it.
            if (fixture->groupID == from) {
                fixture->groupID = groupID;
            }
        }
    }
}

} // namespace

// The name "actor" is dropped, so a call with it leaves the script's actor as it is; other names
// go to the base class.
void Design_41_41_projectile::setActorField(std::string_view field, const std::shared_ptr<Actor>& owner) {
    if (field != "actor") {
        ActorScript::setActorField(field, owner);
    }
}

bool Design_41_41_projectile::enabled() const {
    return m_enabled(*this);
}

// Clearing _collision matters as much as the kind flags: a guard taken in the last life would
// otherwise swallow the first touch of this one. The fields are written directly, so no property
// listener is told.
bool Design_41_41_projectile::renew() {
    _player = _enemy = _heal = _pierce = _reflect = _snare = _whirl = false;
    _collision = _whirld = _whirled = _shield = false;
    return true;
}

void Design_41_41_projectile::init() {
    // A reused shot that was turned back starts in its type's group again.
    if (actor->getType()) {
        moveToGroup(*actor, actor->getType()->groupID);
    }
    actor->killSelfAfterLeavingScreen();
    // makeListeners sets this one last, so a null here means that none of the three has been
    // built.
    if (m_killedListener.isNull()) {
        makeListeners();
    }
    addCollisionListener(actor, m_touchListener);
    addPropertyChangeListener("_reflect", "", m_reflectListener);
    addWhenKilledListener(actor, m_killedListener);
}

// The listeners capture the script and read its flags and actor when called, which is why the same
// three serve each life of the shot.
void Design_41_41_projectile::makeListeners() {
    // One listener for the four groups: an actor is of one group, so at most one reaction hears a touch,
    // and the other party is told once rather than once for each group.
    m_touchListener = Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
        Actor* const touched = GameRules::otherParty(args);
        if (!touched) {
            return {};
        }
        const int group = touched->getGroupID();
        // The cheap group comparisons come first, so a touch with an unrelated group ends here
        // before inGroup and enabled are asked.
        if ((group != PLAYERS_GROUP && group != ENEMIES_GROUP && group != ENEMY_SHIELDS_GROUP &&
             group != ENEMY_SHOTS_GROUP) ||
            !GameRules::inGroup(*touched, group) || !enabled()) {
            return {};
        }
        // Held for the whole reaction: a hit may end the other party.
        const auto held = touched->weak_from_this().lock();
        if (!held) {
            return {};
        }
        switch (group) {
        case PLAYERS_GROUP:
            touchPlayer(*touched);
            break;
        case ENEMIES_GROUP:
            touchEnemy(*touched);
            break;
        case ENEMY_SHIELDS_GROUP:
            touchShieldBubble(*touched);
            break;
        // Means ENEMY_SHOTS_GROUP, since the test above lets just four groups through. Another
        // group would need both an entry there and a case here.
        default:
            touchShot(*touched);
            break;
        }
        return {};
    });
    m_reflectListener = Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
        // Reacts only to a change to true. The timer's own change back to false arrives here as
        // well and must not start another timer.
        if (enabled() && !args.empty() && Script::asBoolean(args[0])) {
            // For 750 ms a turned shot ignores spinning enemies, and then it can be turned again.
            // The timer is given a weak reference, so it does not keep the script alive by itself.
            Script::runStepLater(
                750, false, weak_from_this(),
                [](runtime::Object& held) {
                    auto& self = static_cast<Design_41_41_projectile&>(held);
                    self.setOwnFlag("_reflect", self._reflect, false);
                },
                actor);
        }
        return {};
    });
    m_killedListener = Dynamic::newFunction([this](runtime::Args) -> Dynamic {
        // A shot that ends because it left the screen shows no pop.
        if (enabled() && actor->isOnScreen()) {
            const auto type = Script::getActorType(POP_EFFECT);
            if (type && Script::engine) {
                Script::createRecycledActorOnLayer(type, actor->getXCenter() - 2, actor->getYCenter() - 2,
                                                   Script::engine->getLayerById(PLAY_LAYER));
            }
        }
        return {};
    });
}

// The field is written before the notice goes out, so a listener that reads it sees the new value.
void Design_41_41_projectile::setOwnFlag(std::string_view field, bool& flag, bool value) {
    flag = value;
    propertyChanged(field, value);
}

// Taking the guard also starts the timer that frees it. A touch at 0 ms acts, one at 60 ms is
// ignored, and one at 120 ms acts again.
bool Design_41_41_projectile::takeGuard() {
    if (_collision) {
        return false;
    }
    setOwnFlag("_collision", _collision, true);
    Script::runStepLater(
        100, false, weak_from_this(),
        [](runtime::Object& held) {
            auto& self = static_cast<Design_41_41_projectile&>(held);
            self.setOwnFlag("_collision", self._collision, false);
        },
        actor);
    return true;
}

void Design_41_41_projectile::turnAround(Actor& shot) {
    // Only the vertical speed is flipped, so a shot moving by 5 across and -30 down the y axis
    // goes on with 5 and 30. The half turn has duration 0, so the picture follows at once.
    shot.setYVelocity(-shot.getYVelocity());
    shot.spinBy(180, 0, motion::Easing::linear);
}

void Design_41_41_projectile::burst(int count) {
    GameRules::particleBurst(count, actor->getXCenter(), actor->getYCenter());
}

void Design_41_41_projectile::remove() {
    Script::recycleActor(actor);
}

void Design_41_41_projectile::touchPlayer(Actor& player) {
    if (!takeGuard()) {
        return;
    }
    // A whirling shot pushes the player sideways and stays in play, while a plain one does damage
    // and is spent. With the player at x 120 and the shot at 100, the push direction is 20, to the
    // right.
    if (_whirl && _player) {
        player.push(player.getXCenter() - actor->getXCenter(), 0, 75);
        burst(15);
    } else if (_player) {
        player.shout("_customEvent_dmg");
        burst(15);
        remove();
    }
    // Not an else branch: a shot with both _whirl and _snare set can push and snare in the same
    // touch.
    if (_snare) {
        GameRules::playEffect("starslow");
        player.shout("_customEvent_snare");
        burst(8);
        remove();
    }
}

bool Design_41_41_projectile::whirlAway(const Actor& from, Actor& enemy, const Whirl& whirl) {
    if (flagOf(enemy.getValue("Enemy", "_whirled"))) {
        return false;
    }
    enemy.setValue("Enemy", "_whirled", true);
    GameRules::playEffect("bubblereflect");
    GameRules::particleBurst(8, from.getXCenter(), from.getYCenter());
    const int dx = Script::randomInt(whirl.dxLow, whirl.dxHigh);
    const int dy = Script::randomInt(whirl.dyLow, whirl.dyHigh);
    // With the whirler at x 120 and the enemy at 100, a draw of 12 moves the enemy by +12; with
    // the positions swapped, by -12. Equal positions take the minus branch.
    const double sideways = from.getXCenter() > enemy.getXCenter() ? dx : -dx;
    enemy.moveBy(sideways, dy, whirl.seconds, motion::Easing::expoOut);
    return true;
}

// Takes no guard, so each reported touch counts. The whirl, hit and heal parts are tested
// separately, and one touch can run several of them.
void Design_41_41_projectile::touchEnemy(Actor& enemy) {
    if (_whirl) {
        whirlAway(*actor, enemy, {10, 16, -2, 2, 0.75});
    }
    if (_enemy) {
        if (enemy.getAnimation() == "spin") {
            // Without this test a shot still overlapping the spinning enemy could be flipped back
            // and forth.
            if (!_reflect) {
                GameRules::playEffect("bubblereflect");
                // Cleared so that a bubble shield may turn this shot once more, as touchShot
                // refuses one with _whirld set.
                setOwnFlag("_whirld", _whirld, false);
                setOwnFlag("_reflect", _reflect, true);
                setOwnFlag("_player", _player, true);
                turnAround(*actor);
                // Only the enemies' shots meet the player: a shot turned at it becomes one of them, so that
                // it can hit the player while a shot just fired from the player never touches it.
                moveToGroup(*actor, ENEMY_SHOTS_GROUP);
            }
        } else {
            // The kinds first: every hit asks, and the table is looked up only for the shot and enemy named.
            if (typeNamed(*actor, "SoundShot") && typeNamed(enemy, "Jelly") &&
                GameRules::isAchievementLocked("triple") &&
                flagOf(actor->getValue("ActorEvents_7", "_trip"))) {
                if (!flagOf(enemy.getValue("ActorEvents_90", "_trip"))) {
                    enemy.setValue("ActorEvents_90", "_trip", true);
                }
                // The enemy's "_trip" is set once, while this count grows with each hit that gets
                // here, so a third one takes it from 2 to 3.
                enemy.setValue("ActorEvents_90", "_tripcount",
                               GameRules::number(enemy.getValue("ActorEvents_90", "_tripcount")) + 1);
            }
            if (typeNamed(*actor, "StarShot") && typeNamed(enemy, "StarShooter") &&
                GameRules::isAchievementLocked("whirlpoolblast")) {
                // Counted on the enemy: two hits on one StarShooter unlock it, but one hit on each
                // of two leaves both at 1.
                countTowards(enemy, "ActorEvents_14", "whirlpoolblast", 2);
            }
            enemy.shout("_customEvent_dmg");
            burst(6);
            if (!_pierce) {
                remove();
            } else {
                // Read after the damage event. A piercing shot flies on if the enemy has no health
                // left or has no such value, and is spent on one that still has some.
                const Dynamic health = enemy.getValue("Enemy", "_health");
                if (!health.isNull() && GameRules::number(health) > 0) {
                    remove();
                }
            }
            if (typeNamed(*actor, "PierceWave") && GameRules::isAchievementLocked("piercingwave")) {
                // Counted on the shot and not on the enemy, so it is the hits of one actor that
                // add up to 12.
                countTowards(*actor, "ActorEvents_25", "piercingwave", 12);
            }
        }
    }
    // Healing does not spend the shot, and an enemy already marked "_healed" is passed over.
    if (_heal && !flagOf(enemy.getValue("Enemy", "_healed")) && !typeNamed(enemy, "Puffer")) {
        enemy.shout("_customEvent_heal");
        burst(7);
    }
}

void Design_41_41_projectile::touchShieldBubble(Actor& bubble) {
    // The order matters: the guard is taken even by a shot without _enemy, and it then also holds
    // back touchPlayer for 100 ms.
    if (!takeGuard() || !_enemy) {
        return;
    }
    burst(6);
    Script::recycleActor(Actor::fromValue(bubble.asValue()));
    GameRules::playEffect("shieldhit");
    remove();
}

void Design_41_41_projectile::touchShot(Actor& other) {
    // Three similar names are in play: _whirl marks a shot that whirls others, _whirld a shot that
    // has been turned, and "_whirled" an enemy that has been thrown. A whirling shot always
    // returns from this branch, so a BubbleShield never turns it.
    if (_whirl) {
        if (!other.isBehaviorEnabled("projectile") ||
            !(flagOf(other.getValue("projectile", "_player")) ||
              flagOf(other.getValue("projectile", "_snare"))) ||
            flagOf(other.getValue("projectile", "_whirld"))) {
            return;
        }
        GameRules::playEffect("bubblereflect");
        turnAround(other);
        // Marks the other shot as turned, so the next touch does not turn it back. Setting
        // "_enemy" lets it hurt enemies from now on.
        other.setValue("projectile", "_whirld", true);
        other.setValue("projectile", "_enemy", true);
        other.setValue("projectile", "_heal", false);
        return;
    }
    // Here the roles are swapped: the other party is the shield, and this shot is the one turned,
    // once, if it could hurt or snare the player.
    if (!typeNamed(other, "BubbleShield") || !(_player || _snare) || _whirld) {
        return;
    }
    if (GameRules::isAchievementLocked("bubbleshield")) {
        countTowards(other, "ActorEvents_115", "bubbleshield", 10);
    }
    GameRules::playEffect("bubblereflect");
    turnAround(*actor);
    actor->setValue("projectile", "_whirld", true);
    actor->setValue("projectile", "_enemy", true);
    actor->setValue("projectile", "_heal", false);
}

} // namespace scripts
