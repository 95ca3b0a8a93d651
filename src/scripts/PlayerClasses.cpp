/*
 * Makes the player, projectile and related actor sheets reachable by name. For each class the
 * registry gets a definition that ties field names to C++ members, and `Script::setNameMap` gets a
 * table from the attribute names to those field names. The movement sheet also gets methods for
 * its custom events, while sheets without attributes get the definition alone. The two tables are
 * written separately and linked only by equal strings, so a renamed class or field has to be
 * changed in both.
 */
#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/ActorEvents_0.h"
#include "scripts/ActorEvents_106.h"
#include "scripts/ActorEvents_11.h"
#include "scripts/ActorEvents_115.h"
#include "scripts/ActorEvents_171.h"
#include "scripts/ActorEvents_23.h"
#include "scripts/ActorEvents_25.h"
#include "scripts/ActorEvents_5.h"
#include "scripts/ActorEvents_51.h"
#include "scripts/ActorEvents_7.h"
#include "scripts/ActorEvents_73.h"
#include "scripts/ActorEvents_80.h"
#include "scripts/ActorEvents_86.h"
#include "scripts/ActorEvents_88.h"
#include "scripts/Design_2_2_VerticleShooterMovement.h"
#include "scripts/Design_41_41_projectile.h"
#include "scripts/ScriptsClasses.h"

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

// The class name that each definition in these functions passes beside its own.
constexpr const char* ACTOR_SCRIPT = "com.vantrel.behavior.ActorScript";

// The inherited "Actor" attribute reads as the owner; writing it keeps the owner.
template <class T>
auto ownerOf() {
    // The owner is read at the time of the call, not when the class is registered; a sheet without
    // an actor gives an empty value.
    return [](T& self, runtime::Args) -> Dynamic { return self.actor ? self.actor->asValue() : Dynamic(); };
}

// The writing half of the "actor" property: it takes the call and drops the arguments, so an
// assignment goes through without effect.
template <class T>
auto keepOwner() {
    return [](T&, runtime::Args) -> Dynamic { return {}; };
}

// Three parts have to agree: the fields, the event methods and the name table. A new attribute
// needs a `field` entry and a pair in the table below; a new event needs only a method.
void registerMovement(runtime::Registry& registry) {
    using M = Design_2_2_VerticleShooterMovement;
    // The builder is kept in a variable because methods are added to it after the chain of fields
    // has ended.
    auto builder = registry.define<M>("scripts.Design_2_2_VerticleShooterMovement", ACTOR_SCRIPT);
    // "actor" is a property, not a field, as its value is worked out from the owner on each read;
    // the others are tied directly to members of `M`.
    builder.property("actor", ownerOf<M>(), keepOwner<M>())
        .field("_Move", &M::_Move)
        .field("_Invert", &M::_Invert)
        .field("_Control", &M::_Control)
        .field("_ShieldAnchor", &M::_ShieldAnchor)
        .field("_Shield", &M::_Shield)
        .field("_firecooldown", &M::_firecooldown)
        .field("_firerate", &M::_firerate)
        .field("_energy", &M::_energy)
        .field("_power", &M::_power)
        .field("_fireratemult", &M::_fireratemult)
        .field("_speedmult", &M::_speedmult)
        .field("_regenmult", &M::_regenmult)
        .field("_powercooldown", &M::_powercooldown)
        .field("_buffduramult", &M::_buffduramult)
        .field("_powertext", &M::_powertext)
        .field("_invuln", &M::_invuln)
        .field("_regen", &M::_regen)
        .field("_speed", &M::_speed)
        .field("_buffdura", &M::_buffdura)
        .field("_bufflist", &M::_bufflist)
        .field("_damaged", &M::_damaged)
        .field("_powercost2", &M::_powercost2)
        .field("_buffs", &M::_buffs)
        .field("_buff", &M::_buff)
        .field("_poweruptext", &M::_poweruptext)
        .field("_SpeedUp", &M::_SpeedUp)
        .field("_PickupText", &M::_PickupText)
        .field("_pickuplist", &M::_pickuplist)
        .field("_unlockedpowers", &M::_unlockedpowers)
        .field("_revive", &M::_revive)
        .field("_magnet", &M::_magnet);
    // Turns a member function without arguments into a registry method. This helper holds the
    // builder by reference and is used only inside this function.
    const auto event = [&builder](const char* name, void (M::*handler)()) {
        // The handler pointer is captured by copy, because the registered method is called long
        // after this function and its locals have ended.
        builder.method(name, [handler](M& self, runtime::Args) -> Dynamic {
            (self.*handler)();
            return {};
        });
    };
    // The names are plain strings that the compiler cannot check against their callers. The part
    // after the prefix matches the handler's name, so a renamed handler leaves the registered name
    // as it was unless the string is edited too.
    event("_customEvent_getstats", &M::getstats);
    event("_customEvent_snare", &M::snare);
    event("_customEvent_powerup", &M::powerup);
    event("_customEvent_pickuptext", &M::pickuptext);
    event("_customEvent_poweruptick", &M::poweruptick);
    event("_customEvent_buff", &M::buff);
    event("_customEvent_regen", &M::regen);
    event("_customEvent_dmg", &M::dmg);
    event("_customEvent_revive", &M::revive);
    // One method for each index from 0 to 7, all leading to `power`: "_customEvent_3" calls
    // `power(3)`. An index of 8 or more has no method until the bound is raised.
    for (int index = 0; index < 8; ++index) {
        // The index is captured by value, so each method keeps its own number; a reference would
        // point to a loop variable that no longer exists.
        builder.method("_customEvent_" + std::to_string(index), [index](M& self, runtime::Args) -> Dynamic {
            self.power(index);
            return {};
        });
    }
    // The table is stored under the class name, so that string must equal the one given to
    // `define`. Most field names are the attribute name with an underscore in front; the
    // exceptions are "Actor", which leads to the property "actor", and "buff?", which leads to
    // "_buff" without the question mark.
    Script::setNameMap("scripts.Design_2_2_VerticleShooterMovement", {{"Actor", "actor"},
                                                                      {"Move", "_Move"},
                                                                      {"Invert", "_Invert"},
                                                                      {"Control", "_Control"},
                                                                      {"ShieldAnchor", "_ShieldAnchor"},
                                                                      {"Shield", "_Shield"},
                                                                      {"firecooldown", "_firecooldown"},
                                                                      {"firerate", "_firerate"},
                                                                      {"energy", "_energy"},
                                                                      {"power", "_power"},
                                                                      {"fireratemult", "_fireratemult"},
                                                                      {"speedmult", "_speedmult"},
                                                                      {"regenmult", "_regenmult"},
                                                                      {"powercooldown", "_powercooldown"},
                                                                      {"buffduramult", "_buffduramult"},
                                                                      {"powertext", "_powertext"},
                                                                      {"invuln", "_invuln"},
                                                                      {"regen", "_regen"},
                                                                      {"speed", "_speed"},
                                                                      {"buffdura", "_buffdura"},
                                                                      {"bufflist", "_bufflist"},
                                                                      {"damaged", "_damaged"},
                                                                      {"powercost2", "_powercost2"},
                                                                      {"buffs", "_buffs"},
                                                                      {"buff?", "_buff"},
                                                                      {"poweruptext", "_poweruptext"},
                                                                      {"SpeedUp", "_SpeedUp"},
                                                                      {"PickupText", "_PickupText"},
                                                                      {"pickuplist", "_pickuplist"},
                                                                      {"unlockedpowers", "_unlockedpowers"},
                                                                      {"revive", "_revive"},
                                                                      {"magnet", "_magnet"}});
}

// The same scheme as for the movement sheet but without event methods, so the definition is one
// chain and no builder has to be kept.
void registerProjectile(runtime::Registry& registry) {
    using P = Design_41_41_projectile;
    registry.define<P>("scripts.Design_41_41_projectile", ACTOR_SCRIPT)
        .property("actor", ownerOf<P>(), keepOwner<P>())
        .field("_player", &P::_player)
        .field("_enemy", &P::_enemy)
        .field("_heal", &P::_heal)
        .field("_pierce", &P::_pierce)
        .field("_reflect", &P::_reflect)
        .field("_snare", &P::_snare)
        .field("_whirl", &P::_whirl)
        .field("_collision", &P::_collision)
        .field("_whirld", &P::_whirld)
        .field("_whirled", &P::_whirled)
        .field("_shield", &P::_shield);
    // Each pair ends in a name registered just above. A field added to only one of the two lists
    // would be either registered without an attribute name or named without being registered.
    Script::setNameMap("scripts.Design_41_41_projectile", {{"Actor", "actor"},
                                                           {"player", "_player"},
                                                           {"enemy", "_enemy"},
                                                           {"heal", "_heal"},
                                                           {"pierce", "_pierce"},
                                                           {"reflect", "_reflect"},
                                                           {"snare", "_snare"},
                                                           {"whirl", "_whirl"},
                                                           {"collision", "_collision"},
                                                           {"whirld", "_whirld"},
                                                           {"whirled", "_whirled"},
                                                           {"shield", "_shield"}});
}

// A sheet with one attribute, or none.
template <class T, class F>
void registerSheet(runtime::Registry& registry, const std::string& className, const char* attribute,
                   const char* field, F T::*member) {
    // The sheet class and the member's type are both deduced from the member pointer, so callers
    // write no template arguments. `field` is used twice, which keeps the definition and the name
    // table in step.
    registry.define<T>(className, ACTOR_SCRIPT).field(field, member);
    Script::setNameMap(className, {{attribute, field}});
}

// With no member pointer there is nothing to deduce `T` from, so the caller has to name the class,
// as in `registerSheet<ActorEvents_5>`.
template <class T>
void registerSheet(runtime::Registry& registry, const std::string& className) {
    // No name table is set, as there is no attribute name to translate.
    registry.define<T>(className, ACTOR_SCRIPT);
}

} // namespace

// The two large sheets have functions of their own, and the rest go through one of the
// `registerSheet` overloads. A sheet that gains a second attribute no longer fits these helpers
// and needs its own definition and table.
void registerPlayerClasses(runtime::Registry& registry) {
    registerMovement(registry);
    registerProjectile(registry);
    // Defines "scripts.ActorEvents_0" with the field "_turn" tied to the member, then maps the
    // attribute "turn" to "_turn".
    registerSheet(registry, "scripts.ActorEvents_0", "turn", "_turn", &ActorEvents_0::_turn);
    // The class stands in the template argument and again in the string. The compiler does not
    // compare them, so both have to be changed together.
    registerSheet<ActorEvents_5>(registry, "scripts.ActorEvents_5");
    registerSheet(registry, "scripts.ActorEvents_7", "trip", "_trip", &ActorEvents_7::_trip);
    registerSheet(registry, "scripts.ActorEvents_11", "id", "_id", &ActorEvents_11::_id);
    registerSheet(registry, "scripts.ActorEvents_23", "id", "_id", &ActorEvents_23::_id);
    registerSheet(registry, "scripts.ActorEvents_25", "ach", "_ach", &ActorEvents_25::_ach);
    registerSheet(registry, "scripts.ActorEvents_51", "random", "_random", &ActorEvents_51::_random);
    registerSheet<ActorEvents_73>(registry, "scripts.ActorEvents_73");
    registerSheet(registry, "scripts.ActorEvents_80", "reflect", "_reflect", &ActorEvents_80::_reflect);
    registerSheet(registry, "scripts.ActorEvents_86", "collision", "_collision", &ActorEvents_86::_collision);
    registerSheet(registry, "scripts.ActorEvents_88", "id", "_id", &ActorEvents_88::_id);
    registerSheet(registry, "scripts.ActorEvents_106", "id", "_id", &ActorEvents_106::_id);
    registerSheet(registry, "scripts.ActorEvents_115", "ach", "_ach", &ActorEvents_115::_ach);
    registerSheet<ActorEvents_171>(registry, "scripts.ActorEvents_171");
}

} // namespace scripts
