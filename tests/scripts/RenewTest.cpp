// A reused actor keeps the scripts whose classes renew() themselves: each renewed script must start its next
// life as a new one does. Every actor type of the game lives a while, is recycled and made again from the
// pool, and each renewed script is read field by field against the script of a new actor of the same type.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/ClassInfo.h"
#include "scripts/GameHost.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using com::vantrel::models::Actor;
using runtime::Dynamic;

class RenewTest : public GameTest {};

// A value as text, with the script's own actor named as such and any other actor by its type, so that
// scripts of two actors of one type read alike.
std::string describe(const Dynamic& value, const Actor& own) {
    if (const auto* held = dynamic_cast<const com::vantrel::models::ActorValue*>(value.ifObject())) {
        const auto actor = held->actor.lock();
        return actor.get() == &own ? "<own actor>"
               : actor             ? "<actor " + actor->getType()->name + ">"
                                   : "<gone>";
    }
    if (value.isArray()) {
        std::string text = "[";
        for (int i = 0; i < value.length(); ++i) {
            text += describe(value.at(i), own) + ",";
        }
        return text + "]";
    }
    return std::string(Dynamic::kindName(value.kind())) + " " + value.toString();
}

std::map<std::string, std::string> fieldsOf(Script& script, const Actor& own) {
    std::map<std::string, std::string> fields;
    const runtime::ClassInfo* cls = script.classInfo();
    for (const std::string& name : cls->fieldNames()) {
        fields[name] = describe(cls->getField(script, name), own);
    }
    return fields;
}

std::vector<std::shared_ptr<Script>> scriptsOf(const Actor& actor) {
    std::vector<std::shared_ptr<Script>> scripts;
    if (actor.behaviors) {
        for (const auto& behavior : actor.behaviors->getBehaviors()) {
            scripts.push_back(behavior->script);
        }
    }
    return scripts;
}

// What a life may leave in each field, beyond what the life in the test reached: every number, text and flag
// of the script changed.
void scramble(Script& script) {
    const runtime::ClassInfo* cls = script.classInfo();
    for (const std::string& name : cls->fieldNames()) {
        const Dynamic value = cls->getField(script, name);
        Dynamic changed;
        switch (value.kind()) {
        case Dynamic::Kind::Bool:
            changed = !value.as<bool>();
            break;
        case Dynamic::Kind::Int:
        case Dynamic::Kind::Float:
            changed = value.as<double>() + 7;
            break;
        case Dynamic::Kind::String:
            changed = value.toString() + "~";
            break;
        default:
            continue;
        }
        try {
            cls->setField(script, name, changed);
        } catch (const std::exception&) {
            // Read-only.
        }
    }
}

TEST_F(RenewTest, ARenewedScriptStartsItsNextLifeAsANewOne) {
    start();
    step(10);
    constexpr double x = 160;
    constexpr double y = 280;
    std::set<std::string> renewed;
    std::set<std::string> optingIn;
    for (const auto& type : Script::getAllActorTypes()) {
        SCOPED_TRACE(type->name);
        const auto used = engine->createActorOfType(type, x, y, 0);
        ASSERT_NE(used, nullptr);
        // A life of play: its behaviours run on their own actor, until it is given back, with every other
        // actor of the type (the pool's first may be an older one).
        step(150);
        for (const auto& other : engine->getActorsOfType(type)) {
            for (const auto& script : scriptsOf(*other)) {
                if (script) {
                    scramble(*script);
                }
            }
            engine->recycleActor(other);
        }
        std::map<const Actor*, std::vector<std::shared_ptr<Script>>> pooled;
        for (const auto& each : engine->recycledActorsOfType[type->ID]) {
            pooled[each.get()] = scriptsOf(*each);
        }
        const auto again = engine->getRecycledActorOfTypeOnLayer(type, x, y, 0);
        const auto fresh = engine->createActorOfType(type, x, y, 0);
        ASSERT_NE(again, nullptr);
        ASSERT_NE(fresh, nullptr);
        const std::vector<std::shared_ptr<Script>> after = scriptsOf(*again);
        const std::vector<std::shared_ptr<Script>> made = scriptsOf(*fresh);
        const std::vector<std::shared_ptr<Script>>& before = pooled[again.get()];
        ASSERT_EQ(after.size(), before.size());
        ASSERT_EQ(made.size(), after.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!after[i] || !made[i]) {
                continue;
            }
            const std::string cls = made[i]->classInfo()->name();
            if (after[i] == before[i]) {
                renewed.insert(cls);
                SCOPED_TRACE(cls);
                EXPECT_EQ(fieldsOf(*after[i], *again), fieldsOf(*made[i], *fresh));
            }
            // The fresh actor's script is asked last: a renew() empties it.
            if (made[i]->renew()) {
                optingIn.insert(cls);
            }
        }
        engine->recycleActor(again);
        engine->recycleActor(fresh);
        step(1);
    }
    // Every class that opts in was renewed above and compared.
    EXPECT_EQ(renewed, optingIn);
    EXPECT_GE(optingIn.size(), 25u);
}

} // namespace
} // namespace gametest
