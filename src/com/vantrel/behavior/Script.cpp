/*
 * Gives every script its access to fields by name and passes static scripting calls on to the
 * engine. Attribute names are turned into field names through a table per class, and fields are
 * then read and written through the class information of the runtime registry. Scene behaviour,
 * message and game attribute calls go through the one static engine pointer; while it is null they
 * do nothing or return an empty value. Collision group lookup starts from the collision event or
 * from the fixture, depending on the physics mode. registerClasses puts the script classes into
 * the registry, and resetStatics drops the engine and the last created objects.
 */
#include "com/vantrel/behavior/Script.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/Collision.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"

#include <unordered_map>

namespace com::vantrel::behavior {

// Not owned here: resetStatics only forgets it, so whoever sets it must keep the engine alive
// meanwhile.
Engine* Script::engine = nullptr;
std::shared_ptr<models::Actor> Script::lastCreatedActor;
Script::JointRef Script::lastCreatedJoint;
std::shared_ptr<models::Region> Script::lastCreatedRegion;
std::shared_ptr<models::Terrain> Script::lastCreatedTerrainRegion;
platform::geom::Rectangle Script::dummyRect;
platform::geom::Point Script::dummyPoint;
double Script::mpx = 0;
double Script::mpy = 0;
double Script::mrx = 0;
double Script::mry = 0;
bool Script::imageApiAutoscale = true;

namespace {

// Attribute name to field name, per class; a few entries each, searched in order.
using NameTable = std::vector<std::pair<std::string, std::string>>;

// Together with std::equal_to<> this lets the map be searched by a string_view without building a
// std::string for each lookup.
struct NameHash {
    using is_transparent = void;
    // The standard gives a string and a view of the same characters equal hashes, so stored keys
    // and looked-up views meet in the same bucket.
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// Built on the first call, so a table can be set even while other static objects are still being
// initialised.
std::unordered_map<std::string, NameTable, NameHash, std::equal_to<>>& nameMaps() {
    static std::unordered_map<std::string, NameTable, NameHash, std::equal_to<>> maps;
    return maps;
}

BehaviorManager* sceneBehaviors() {
    return Script::engine ? Script::engine->behaviors.get() : nullptr;
}

} // namespace

// A null joint gets an empty life token, which counts as expired, so get() gives null for it by
// the same test as for a destroyed joint. The token is taken here, while the joint is still alive.
Script::JointRef::JointRef(physics::dynamics::joints::PhJoint* joint)
    : m_joint(joint), m_life(joint ? joint->lifeToken() : std::weak_ptr<const int>()) {}

Script::Script() = default;

void Script::forwardMessage(std::string_view /*message*/) {}

void Script::init() {}

void Script::disableThisBehavior() {
    // The locked pointer keeps the behaviour, and so the name handed to the manager, alive until
    // the call returns.
    const std::shared_ptr<Behavior> behavior = wrapper.lock();
    if (behavior) {
        disableBehaviorForScene(behavior->name);
    }
}

// --- Names ---

std::string_view Script::toInternalName(std::string_view name) const {
    const runtime::ClassInfo* cls = classInfo();
    if (!cls) {
        return name;
    }
    const auto& maps = nameMaps();
    // Only the table under the class's own name is searched; names mapped for a base class are not
    // seen here.
    const auto found = maps.find(cls->name());
    if (found == maps.end()) {
        return name;
    }
    for (const auto& [attribute, field] : found->second) {
        if (attribute == name) {
            // The result is a view into the table, valid until setNameMap replaces that class's
            // table. On the other paths it is the caller's own view and lives as long as the
            // caller's text.
            return field;
        }
    }
    return name;
}

void Script::setNameMap(std::string_view className,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> names) {
    // The texts are copied because the views passed in may not outlive the call. If an attribute
    // is listed twice, toInternalName finds the first entry.
    NameTable table;
    for (const auto& [attribute, field] : names) {
        table.emplace_back(std::string(attribute), std::string(field));
    }
    // A second call for a class replaces its whole table; nothing is merged.
    nameMaps().insert_or_assign(std::string(className), std::move(table));
}

void Script::setFieldByName(std::string_view field, const runtime::Dynamic& value) {
    const runtime::ClassInfo* cls = classInfo();
    // No name mapping happens here. With "energy" mapped to "_energy", passing "energy" raises the
    // error unless the class also has a field of that name, so callers map with toInternalName
    // first.
    if (!cls || !cls->hasField(field)) {
        throw runtime::TextError("Invalid field:" + std::string(field));
    }
    cls->setField(*this, field, value);
}

void Script::setActorField(std::string_view field, const std::shared_ptr<models::Actor>& actor) {
    // A plain field takes the actor's script value; a class that keeps an actor pointer overrides this.
    setFieldByName(field, actor ? actor->asValue() : runtime::Dynamic());
}

runtime::Dynamic Script::getFieldByName(std::string_view field) {
    const runtime::ClassInfo* cls = classInfo();
    // Unlike the setter this does not throw, so a caller cannot tell an unknown field from one
    // that holds no value.
    if (!cls || !cls->hasField(field)) {
        return {};
    }
    return cls->getField(*this, field);
}

void Script::resetScriptState() {
    if (propertyChangeListeners) {
        for (const auto& entry : *propertyChangeListeners) {
            if (runtime::Array* list = entry.value.ifArray()) {
                // The list is emptied in place and not replaced, so code that already holds it
                // keeps seeing the list the script uses.
                list->clear();
            }
        }
    }
    // The lists survive the reset, so the weak references to them would still lock; the records
    // have to be dropped along with the callbacks they describe.
    equalityPairs.clear();
    checkProperties = false;
    scriptInit = false;
}

std::string Script::wrapperClassname() const {
    const std::shared_ptr<Behavior> behavior = wrapper.lock();
    return behavior ? behavior->classname : std::string();
}

// --- Scene behaviours ---

bool Script::sceneHasBehavior(std::string_view behaviorName) {
    BehaviorManager* manager = sceneBehaviors();
    return manager && manager->hasBehavior(behaviorName);
}

void Script::enableBehaviorForScene(std::string_view behaviorName) {
    if (BehaviorManager* manager = sceneBehaviors()) {
        manager->enableBehavior(behaviorName);
    }
}

void Script::disableBehaviorForScene(std::string_view behaviorName) {
    if (BehaviorManager* manager = sceneBehaviors()) {
        manager->disableBehavior(behaviorName);
    }
}

bool Script::isBehaviorEnabledForScene(std::string_view behaviorName) {
    BehaviorManager* manager = sceneBehaviors();
    return manager && manager->isBehaviorEnabled(behaviorName);
}

runtime::Dynamic Script::getValueForScene(std::string_view behaviorName, std::string_view attributeName) {
    return engine ? engine->getValue(behaviorName, attributeName) : runtime::Dynamic();
}

void Script::setValueForScene(std::string_view behaviorName, std::string_view attributeName,
                              const runtime::Dynamic& value) {
    if (engine) {
        engine->setValue(behaviorName, attributeName, value);
    }
}

runtime::Dynamic Script::shoutToScene(std::string_view message, const runtime::Dynamic& args) {
    return engine ? engine->shout(message, args) : runtime::Dynamic();
}

runtime::Dynamic Script::sayToScene(std::string_view behaviorName, std::string_view message,
                                    const runtime::Dynamic& args) {
    return engine ? engine->say(behaviorName, message, args) : runtime::Dynamic();
}

// --- Game attributes ---

void Script::setGameAttribute(const std::string& name, const runtime::Dynamic& value) {
    if (engine) {
        engine->setGameAttribute(name, value);
    }
}

runtime::Dynamic Script::getGameAttribute(const std::string& name) {
    return engine ? engine->getGameAttribute(name) : runtime::Dynamic();
}

void Script::setSavable(const std::string& name, bool savable) {
    if (!engine) {
        return;
    }
    // The map is made with the first mark. Both true and false are stored as entries, so marking a
    // name savable again overwrites its entry and does not remove it.
    if (!engine->savableAttributes) {
        engine->savableAttributes = std::make_shared<runtime::Map>();
    }
    engine->savableAttributes->set(name, savable);
}

// --- Collision groups ---

std::shared_ptr<models::actor::Group> Script::internalGetGroup(const ActorPtr& actor,
                                                               const physics::dynamics::PhFixture* shape,
                                                               const models::actor::Collision* collision) {
    if (!engine) {
        return nullptr;
    }
    // Without physics there are no fixtures to ask, so the event is the only source and the shape
    // is ignored.
    if (Engine::NO_PHYSICS) {
        if (!collision) {
            return nullptr;
        }
        // An actor that is not the event's actorA is taken for the other party and gets groupB,
        // without a check against the event's second actor.
        return engine->getGroup(collision->actorA == actor.get() ? collision->groupA : collision->groupB);
    }
    if (!shape) {
        runtime::trace("internalGetGroup - Warning - null shape passed in");
        // The actor's own group stands in for the missing fixture; any group set on a single shape
        // is not considered.
        return actor ? engine->getGroup(actor->getGroupID()) : nullptr;
    }
    // Works on a copy, so an inheriting fixture stays inheriting and follows its actor if the
    // actor's group changes later. For example, a fixture with group 7 gives group 7 whatever its
    // body; one with -1000 on the body of an actor in group 4 gives group 4.
    int groupID = shape->groupID;
    if (groupID == models::groups::INHERIT) {
        const physics::dynamics::PhBody* body = shape->getBody();
        // The user data may be absent or belong to something other than an actor; the cast gives
        // null in both cases.
        const auto* owner = body ? dynamic_cast<const models::Actor*>(body->getUserData()) : nullptr;
        if (owner) {
            groupID = owner->getGroupID();
        } else if (!body) {
            runtime::trace("internalGetGroup - Warning - shape inherits groupID from actor but is not "
                           "attached to a body");
        }
    }
    // When no owning actor was found, groupID is still INHERIT here, and the engine's lookup
    // decides what that gives.
    return engine->getGroup(groupID);
}

// --- Statics ---

void Script::resetStatics() {
    // The name tables stay, as they belong to the registered classes and not to a running game.
    // The scratch rectangle and point keep their values as well.
    engine = nullptr;
    // These shared pointers would otherwise keep the last actor and regions alive after the engine
    // is gone.
    lastCreatedActor = nullptr;
    lastCreatedJoint = nullptr;
    lastCreatedRegion = nullptr;
    lastCreatedTerrainRegion = nullptr;
    mpx = mpy = mrx = mry = 0;
    imageApiAutoscale = true;
}

void Script::registerFields(runtime::ClassInfo& info) {
    using runtime::Dynamic;
    runtime::ClassBuilder<Script>(info)
        .property("wrapper", [](Script& s) { return Dynamic(s.wrapper.lock()); })
        .property("propertyChangeListeners", [](Script& s) { return Dynamic(s.propertyChangeListeners); })
        .property("equalityPairs",
                  [](Script& s) {
                      // The records are C++ structs, so each read builds a new array of maps;
                      // changing that array does not change the script.
                      Dynamic pairs = Dynamic::newArray();
                      for (const EqualityPair& pair : s.equalityPairs) {
                          Dynamic record = Dynamic::newMap();
                          // A callback or list that no longer exists shows up as an empty value,
                          // while its record stays in the array.
                          record.set("callback", Dynamic(pair.callback.lock()));
                          record.set("first", Dynamic(pair.first.lock()));
                          record.set("second", Dynamic(pair.second.lock()));
                          pairs.push(record);
                      }
                      return pairs;
                  })
        .field("checkProperties", &Script::checkProperties)
        // The class's table, kept beside its registration rather than in every script.
        .property("nameMap",
                  [](Script& s) {
                      Dynamic names = Dynamic::newMap();
                      const auto found =
                          s.classInfo() ? nameMaps().find(s.classInfo()->name()) : nameMaps().end();
                      // Without class information the search result is the end iterator, so the
                      // script reads as having an empty map.
                      if (found != nameMaps().end()) {
                          for (const auto& [attribute, field] : found->second) {
                              names.set(attribute, field);
                          }
                      }
                      return names;
                  })
        .property("attributeTweens",
                  [](Script& s) {
                      Dynamic tweens = Dynamic::newMap();
                      for (const auto& [field, tween] : s.attributeTweens) {
                          // Each read wraps the tween in a new handle. Two reads give different
                          // handles to the same tween, so handles should not be compared to tell
                          // tweens apart.
                          tweens.set(
                              field,
                              Dynamic(std::make_shared<graphics::Handle<utils::motion::TweenFloat>>(tween)));
                      }
                      return tweens;
                  })
        .field("scriptInit", &Script::scriptInit);
}

void Script::registerClasses(runtime::Registry& registry) {
    // Script is defined first because the two classes below name it as their base. That name is
    // plain text, so a change here must be repeated in both of those lines.
    runtime::ClassInfo& script = registry.define<Script>("com.vantrel.behavior.Script").info();
    registerStatics(script);
    registerFields(script);
    registry.define<ActorScript>("com.vantrel.behavior.ActorScript", "com.vantrel.behavior.Script");
    registry.define<SceneScript>("com.vantrel.behavior.SceneScript", "com.vantrel.behavior.Script");
}

} // namespace com::vantrel::behavior
