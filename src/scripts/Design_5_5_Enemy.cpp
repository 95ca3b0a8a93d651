/*
 * Carries an enemy from its fade-in to its removal. A hit lowers the health, and at 0 or below
 * starts a death in two stages: loot, score and fixtures are settled at once, while kill counts
 * and recycling wait for a short task. A heal restores a point or, at full health, can add a
 * shield actor that gets this enemy as its anchor. During play, state changes go through one
 * writer that also reports them, and that report starts the whirl. Totals sit in a game attribute
 * shared between enemies.
 */
#include "scripts/Design_5_5_Enemy.h"

#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

#include <array>
#include <initializer_list>

namespace scripts {

using com::vantrel::behavior::Script;
using Linear = com::vantrel::utils::motion::Easing;

namespace {
// A fatal hit schedules both follow-ups in one call; the death's is due a millisecond before the
// hit's.
constexpr double DEATH_FOLLOW_UP_MS = 50;
constexpr double HIT_FOLLOW_UP_MS = 51;
constexpr double HEALED_MS = 1000;
constexpr double HEAL_TINT_MS = 100;
constexpr double WHIRL_MS = 740;
constexpr int HEAL_TINT = 0xA1E55A;

using Level = Design_5_5_Enemy::Level;

const std::array<Level, 4> KILLS{
    {{"killtotal1", 100}, {"killtotal2", 1000}, {"killtotal3", 10000}, {"killtotal4", 100000}}};
const std::array<Level, 4> SCORE{
    {{"scoretotal1", 2000}, {"scoretotal2", 20000}, {"scoretotal3", 200000}, {"scoretotal4", 2000000}}};
// This chain and the next four, up to the jelly one, start at the key ending in 2; the others
// start at 1.
const std::array<Level, 3> WIG{{{"wig2", 500}, {"wig3", 5000}, {"wig4", 50000}}};
const std::array<Level, 3> CLAM{{{"clam2", 200}, {"clam3", 2000}, {"clam4", 20000}}};
const std::array<Level, 3> STAR{{{"star2", 50}, {"star3", 500}, {"star4", 5000}}};
const std::array<Level, 3> MANTA{{{"manta2", 100}, {"manta3", 1000}, {"manta4", 10000}}};
const std::array<Level, 3> JELLY_LEVELS{{{"jelly2", 150}, {"jelly3", 1500}, {"jelly4", 15000}}};
const std::array<Level, 4> OCTO{{{"octo1", 8}, {"octo2", 80}, {"octo3", 800}, {"octo4", 8000}}};

// The kill chain of a kind, by its type name; the Puffer has none.
std::span<const Level> kindChain(const std::string& kind) {
    // The names must match the actor type names exactly, as deathFollowUp also uses the type name
    // as the counter's key in total.
    if (kind == "WiggleSquid") {
        return WIG;
    }
    if (kind == "Clammer") {
        return CLAM;
    }
    if (kind == "StarShooter") {
        return STAR;
    }
    if (kind == "Mantaray") {
        return MANTA;
    }
    if (kind == "Jelly") {
        return JELLY_LEVELS;
    }
    if (kind == "Octopod") {
        return OCTO;
    }
    // An empty chain leaves testChain with no level to climb, so a kind without achievements can
    // still be counted.
    return {};
}

void unlock(const char* key) {
    if (GameRules::isAchievementLocked(key)) {
        GameRules::unlockAchievement(key);
    }
}

// Null when the attribute is not a map, so callers test the result before they use it.
runtime::Map* totals() {
    return Script::getGameAttribute("total").ifMap();
}

} // namespace

Design_5_5_Enemy::Design_5_5_Enemy(runtime::Args args) : ActorScript(args) {}

// The field is set before the change is reported, so a listener that reads it finds the new value.
void Design_5_5_Enemy::write(std::string_view field, const runtime::Dynamic& value) {
    setFieldByName(field, value);
    propertyChanged(field, value);
}

void Design_5_5_Enemy::testChain(std::string_view counter, std::span<const Level> levels) {
    const runtime::Map* total = totals();
    if (!total) {
        return;
    }
    GameRules::climbChain(levels, GameRules::number(total->get(counter)));
}

// The wave score is kept apart from total's "score"; a death raises both by _score. A wave score
// of 40 and a _score of 5 give 45.
void Design_5_5_Enemy::addWaveScore(double points) {
    const double wave = GameRules::number(Script::getValueForScene("SceneEvents_0", "_score"));
    Script::setValueForScene("SceneEvents_0", "_score", wave + points);
}

// The result lets callers skip the achievement test when nothing was counted.
bool Design_5_5_Enemy::addTotal(const std::string& key, double by) {
    runtime::Map* total = totals();
    if (!total) {
        runtime::trace("total is no map: " + key + " is not counted");
        return false;
    }
    total->set(key, GameRules::number(total->get(key)) + by);
    return true;
}

void Design_5_5_Enemy::init() {
    // _maxhealth must be set before this runs. With 3, the third unhealed hit kills; left at 0,
    // the first one does.
    write("_health", _maxhealth);
    actor->setAlpha(0);
    // The enemy stays invisible for a random 0 to 330 ms, so enemies made together do not appear
    // in the same instant.
    later(*this, 1000 * Script::randomFloatBetween(0, 0.33), [](Design_5_5_Enemy& self) {
        Actor& a = *self.actor;
        a.fadeTo(1, 0.2, Linear::linear);
        make(SPAWN_EFFECT, a.getXCenter() - 3, a.getYCenter() - 3, PLAY_LAYER);
    });
    // The two listeners are made together, so testing one covers both. A renewed script skips this
    // and registers the ones it already has.
    if (m_killed.isNull()) {
        m_killed = listener(*this, [](Design_5_5_Enemy& self, runtime::Args) {
            Actor& a = *self.actor;
            // An enemy removed off screen leaves no sparkle.
            if (a.isOnScreen()) {
                make(SPARKLE, a.getXCenter() - 4, a.getYCenter() - 4, PLAY_LAYER);
            }
        });
        m_whirledChanged = listener(*this, [](Design_5_5_Enemy& self, runtime::Args args) {
            // The false that whirl writes at its end comes back through this listener and is
            // passed over.
            if (!args.empty() && Script::asBoolean(args[0])) {
                self.whirl();
            }
        });
    }
    addWhenKilledListener(actor, m_killed);
    addPropertyChangeListener("_whirled", "", m_whirledChanged);
}

// Puts the fields back by plain assignment, so no property change is reported. With _maxhealth at
// 0 again, it has to be set anew before init fills the health from it.
bool Design_5_5_Enemy::renew() {
    _loot = _maxhealth = _health = _random = 0;
    _score = 5;
    _healed = _shield = _pierce = _whirled = false;
    ++lives;
    return true;
}

// death runs inside this call, before the flash is set: a hit at health 1 writes 0, settles the
// death, then still brightens the actor, which stays until deathFollowUp.
void Design_5_5_Enemy::dmg() {
    write("_health", _health - 1);
    GameRules::playEffect("enemyinjure");
    if (_health <= 0) {
        death();
    }
    // A hit during the spawn delay or the fade shows the enemy at once.
    actor->setAlpha(1);
    brighten(*actor);
    later(*this, HIT_FOLLOW_UP_MS, [](Design_5_5_Enemy& self) {
        const std::string kind = typeName(*self.actor);
        if (kind == "Clammer") {
            self.actor->shout("_customEvent_spin");
        } else if (kind == "Octopod" || kind == "Puffer") {
            self.actor->shout("_customEvent_hit");
        }
        // Not selective: a heal tint still showing goes with the flash.
        self.actor->clearFilters();
    });
}

void Design_5_5_Enemy::death() {
    // Reported and nothing more: loot, score and removal go on as usual.
    if (!Script::getGameAttribute("achglobalmap").ifMap()) {
        runtime::trace("achglobalmap is no map: this death unlocks nothing");
    }
    // _loot shifts the draw: at 0 it takes a 66 or more to drop something, at 10 a 56 or more.
    write("_random", Script::randomInt(1, 100) + _loot);
    if (_random > 65) {
        loot();
    }
    // Done at once because the actor stays for another 50 ms, in which a body with fixtures could
    // still touch things.
    dropFixtures(*actor);
    const std::string kind = typeName(*actor);
    // Needs a Clammer whose _firstspin is still false and a live player whose _power is exactly 1.
    // unlock tests the lock again, so a second matching player changes nothing.
    if (kind == "Clammer" && GameRules::isAchievementLocked("double") &&
        !Script::asBoolean(actor->getValue("ActorEvents_27", "_firstspin"))) {
        for (const ActorPtr& player : livePlayers()) {
            if (numberOf(*player, "Movement", "_power") == 1) {
                unlock("double");
            }
        }
    }
    if (kind == "Jelly" && GameRules::isAchievementLocked("triple") &&
        numberOf(*actor, "ActorEvents_90", "_tripcount") == 3) {
        unlock("triple");
    }
    // The score counts at the moment of death; the kill counts wait for deathFollowUp.
    addWaveScore(_score);
    if (addTotal("score", _score)) {
        testChain("score", SCORE);
    }
    later(*this, DEATH_FOLLOW_UP_MS, [](Design_5_5_Enemy& self) { self.deathFollowUp(); });
}

void Design_5_5_Enemy::deathFollowUp() {
    const std::string kind = typeName(*actor);
    // A Puffer is neither counted nor recycled here.
    if (kind == "Puffer") {
        return;
    }
    // A total that is no map was traced at the death already.
    if (totals() && addTotal(kind, 1) && addTotal("kills", 1)) {
        testChain("kills", KILLS);
        // A Jelly raises both total's "Jelly" and "kills"; the 150th brings its own count to the
        // number of jelly2.
        testChain(kind, kindChain(kind));
    }
    // Outside the test above, so the enemy is recycled even when total is no map.
    Script::recycleActor(actor);
}

void Design_5_5_Enemy::loot() {
    // A fresh draw, independent of the one in death. With _loot at 0, 91 and up gives a power-up,
    // 76 to 90 two rings, anything lower one ring.
    write("_random", Script::randomInt(1, 100) + _loot);
    int rings = 0;
    int type = RING;
    int layer = PLAY_LAYER;
    if (_random > 90) {
        rings = 1;
        type = POWER_UP;
        layer = BACK_LAYER;
    } else {
        rings = _random > 75 ? 2 : 1;
    }
    for (int i = 0; i < rings; ++i) {
        // The scatter is drawn anew for each item, so two rings seldom lie on the same spot. With
        // x 20 and width 10 the middle value is 22, and the item lands between 18 and 26.
        const double x = actor->getX(true) + actor->getWidth() * 0.5 - 3 + Script::randomInt(-4, 4);
        const double y = actor->getY(true) + actor->getHeight() * 0.5 - 3 + Script::randomInt(-4, 4);
        make(type, x, y, layer);
    }
}

const platform::display::DisplayObject::FilterList& Design_5_5_Enemy::healTint() {
    static const platform::display::DisplayObject::FilterList tint{Script::createTintFilter(HEAL_TINT, 1.5)};
    return tint;
}

void Design_5_5_Enemy::heal() {
    write("_healed", true);
    later(*this, HEALED_MS, [](Design_5_5_Enemy& self) { self.write("_healed", false); });
    actor->setFilter(healTint());
    later(*this, HEAL_TINT_MS, [](Design_5_5_Enemy& self) { self.actor->clearFilters(); });
    // With a maximum of 3, a heal at 2 gives 3 and ends here; the next one goes on to the shield.
    if (_maxhealth > _health) {
        write("_health", _health + 1);
        return;
    }
    const std::string kind = typeName(*actor);
    // In this class _shield returns to false only in renew, so further heals at full health add no
    // second shield unless another script clears it.
    if (_shield || kind == "Octopod") {
        return;
    }
    write("_shield", true);
    const ActorPtr shield =
        make(ENEMY_SHIELD, actor->getX(true), actor->getY(true) + actor->getHeight() - 1, PLAY_LAYER);
    if (!shield) {
        return;
    }
    // The shield's animations are looked up by the enemy's type name.
    animate(*shield, kind);
    // make placed the shield by its left edge; this lines up the centres whatever the two widths
    // are.
    shield->setXCenter(actor->getXCenter());
    if (kind == "Jelly") {
        shield->setX(shield->getX(true) + 1);
        shield->setY(shield->getY(true) - 8);
    }
    shield->setValue("ActorEvents_21", "_Anchor", actor->asValue());
}

void Design_5_5_Enemy::whirl() {
    if (typeName(*actor) == "WiggleSquid") {
        actor->shout("_customEvent_reverse");
    }
    actor->setXVelocity(Script::randomFloatBetween(-0.5, 0.5));
    actor->setYVelocity(Script::randomFloatBetween(-0.5, 0.5));
    // Only the y speed is stopped; the x speed drawn above is left to carry on.
    later(*this, WHIRL_MS, [](Design_5_5_Enemy& self) {
        self.actor->setYVelocity(0);
        self.write("_whirled", false);
    });
}

void Design_5_5_Enemy::registerClass(runtime::Registry& registry) {
    using T = Design_5_5_Enemy;
    // write passes these same strings to setFieldByName, so a field renamed here must be renamed
    // there too.
    registry.define<T>("scripts.Design_5_5_Enemy", "com.vantrel.behavior.ActorScript")
        .field("_loot", &T::_loot)
        .field("_maxhealth", &T::_maxhealth)
        .field("_health", &T::_health)
        .field("_random", &T::_random)
        .field("_score", &T::_score)
        .field("_healed", &T::_healed)
        .field("_shield", &T::_shield)
        .field("_pierce", &T::_pierce)
        .field("_whirled", &T::_whirled)
        .method("_customEvent_dmg",
                [](T& self, runtime::Args) -> runtime::Dynamic {
                    self.dmg();
                    return {};
                })
        .method("_customEvent_heal",
                [](T& self, runtime::Args) -> runtime::Dynamic {
                    self.heal();
                    return {};
                })
        .method("_customEvent_loot", [](T& self, runtime::Args) -> runtime::Dynamic {
            // Goes straight to the second draw, without the threshold of 65 that death applies
            // first.
            self.loot();
            return {};
        });
    Script::setNameMap("scripts.Design_5_5_Enemy", {{"Actor", "actor"},
                                                    {"loot", "_loot"},
                                                    {"max_health", "_maxhealth"},
                                                    {"health", "_health"},
                                                    {"random", "_random"},
                                                    {"score", "_score"},
                                                    {"healed", "_healed"},
                                                    {"shield", "_shield"},
                                                    {"pierce", "_pierce"},
                                                    {"whirled", "_whirled"}});
}

} // namespace scripts
