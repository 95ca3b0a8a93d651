/*
 * Builds the live script of one behaviour and fills its fields from the attributes. initScript
 * reuses the present script, creates one from the class found in the registry, or falls back to a
 * placeholder when the behaviour cannot run. It then links the script to its behaviour, writes the
 * attributes and runs init, in that order, so that init finds its fields filled. Message look-ups
 * go through answeringMethod, which keeps its last answer.
 */
#include "com/vantrel/behavior/Behavior.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/Attribute.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "com/vantrel/io/AttributeValues.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/actor/Group.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomList.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <utility>

namespace com::vantrel::behavior {

namespace {

// A value of a stored list or map, with the reader's views inside it made plain lists and maps. Views
// are followed through the nesting check, so a list that holds itself ends with the reader's error.
runtime::Dynamic plainValue(const runtime::Dynamic& value, int depth) {
    runtime::Object* object = value.ifObject();
    if (auto* list = dynamic_cast<::jom::io::JomDynamicList*>(object)) {
        ::jom::io::JomDynamicHelper::checkNesting(depth, list->getAddress());
        // A view is a cursor: start it again, since every script reads it.
        list->setAddress(list->getAddress());
        auto copy = std::make_shared<runtime::Array>();
        const int count = list->length();
        for (int i = 0; i < count; ++i) {
            // Elements may be views themselves, so each is converted too, one level deeper for the
            // nesting check.
            copy->push_back(plainValue(list->readObject(), depth + 1));
        }
        return copy;
    }
    auto* table = dynamic_cast<::jom::io::JomList*>(object);
    // A JomList counts as a map only when its element is a map entry; any other value falls
    // through and is returned as it is.
    if (table && dynamic_cast<io::jom::snippet::JomMapElement*>(&table->element())) {
        table->setAddress(table->getAddress());
        return io::AttributeValues::readMap(table, depth);
    }
    return value;
}

// Each script's own list or map: the stored one's elements in order.
runtime::Dynamic ownCopy(const runtime::Dynamic& stored) {
    // The outer container is new for each script, so adding or removing elements in one script
    // leaves the stored value alone. Elements that are not views are passed on as they are,
    // without a deep copy.
    if (const runtime::Array* list = stored.ifArray()) {
        auto copy = std::make_shared<runtime::Array>();
        copy->reserve(list->size());
        for (const runtime::Dynamic& item : *list) {
            copy->push_back(plainValue(item, 1));
        }
        return copy;
    }
    if (const runtime::Map* map = stored.ifMap()) {
        auto copy = std::make_shared<runtime::Map>();
        for (const auto& entry : *map) {
            copy->set(entry.key, plainValue(entry.value, 1));
        }
        return copy;
    }
    // A stored view is neither a plain array nor a plain map, so it arrives here and is converted;
    // other values pass through.
    return plainValue(stored, 1);
}

// Names the actor whose script is being made while it is made, also when the factory throws.
class CreatingActor {
public:
    // The former actor is kept and put back at the end, so creations can nest: if making a script
    // for one actor leads to making one for a second, the slot names the first again afterwards.
    explicit CreatingActor(std::shared_ptr<models::Actor> owner)
        : m_before(std::exchange(ActorScript::creatingActor, std::move(owner))) {}
    ~CreatingActor() { ActorScript::creatingActor = std::move(m_before); }
    // A copy would put the former actor back a second time, at the wrong moment.
    CreatingActor(const CreatingActor&) = delete;
    CreatingActor& operator=(const CreatingActor&) = delete;

private:
    std::shared_ptr<models::Actor> m_before;
};

// The ID an "actor", "region" or "actorgroup" value names; none or a non-number counts 0.
int idOf(const runtime::Dynamic& realValue) {
    // Going through text makes a number and its text form agree: 7 and "7" both give 7.
    return realValue.isNull() ? 0 : runtime::Dynamic(realValue.toString()).asInt();
}

} // namespace

// The parent is held weakly, so ownedByActor records at construction whether there was one. Later,
// an actor that has died can still be told from the scene. A null attribute map becomes an empty
// one, so initAttributes can walk it without a check.
Behavior::Behavior(std::shared_ptr<models::Actor> parent, Engine* engine, int ID, std::string name,
                   std::string classname, bool enabled, bool drawable,
                   std::shared_ptr<runtime::Map> attributes, std::string type, bool isEvent)
    : parent(parent), engine(engine), enabled(enabled), drawable(drawable), isEvent(isEvent), ID(ID),
      name(std::move(name)), type(std::move(type)), classname(std::move(classname)),
      attributes(attributes ? std::move(attributes) : std::make_shared<runtime::Map>()),
      ownedByActor(parent != nullptr) {
    if (engine) {
        // Reads the member, since the parameter of the same name has already been moved from.
        cls = runtime::Registry::global().find(this->classname);
    }
}

Behavior::~Behavior() = default;

// Uses the registered SceneScript class if there is one and makes the script directly otherwise.
// initScript returns right after this, so it gives a placeholder no wrapper, no attributes and no
// init.
void Behavior::usePlaceholder() {
    const runtime::ClassInfo* base = runtime::Registry::global().find("com.vantrel.behavior.SceneScript");
    script = base ? std::dynamic_pointer_cast<Script>(base->create()) : std::make_shared<SceneScript>();
}

void Behavior::initScript(bool disableInit) {
    const std::shared_ptr<models::Actor> owner = parent.lock();
    // cls stays null from construction when there was no engine or the registry did not know the
    // class name.
    if (!cls) {
        runtime::trace("Could not init Behavior: " + name + " with " + classname);
        usePlaceholder();
        return;
    }
    // Asks ownedByActor and not the locked owner, so that an actor that has died meanwhile is not
    // reported as a scene.
    if (type == "actor" && !ownedByActor) {
        runtime::trace(
            "Actor behavior " + name +
            " failed to init because parent is scene.  Open and save the scene to resolve this error.");
        usePlaceholder();
        return;
    }
    if (type != "actor" && owner) {
        const models::Actor& actor = *owner;
        // typeid compares the exact type: a plain Actor is refused, while an owner of a class
        // derived from Actor may carry a behaviour that is not of type "actor".
        if (typeid(actor) == typeid(models::Actor)) {
            runtime::trace(
                "Scene behavior " + name +
                " failed to init because parent is actor.  Open and save the actor to resolve this error.");
            usePlaceholder();
            return;
        }
    }
    std::shared_ptr<Script> made;
    // Reuse needs a live owner, a script of the same class and no attribute tweens left on it.
    // renew() is asked last, so it runs only when the rest holds. A scene's script has no owner
    // and is therefore made anew each time.
    if (script && owner && script->classInfo() == cls && script->attributeTweens.empty() && script->renew()) {
        // A reused actor's script for its next life, as a new one would start.
        script->resetScriptState();
        made = script;
    } else {
        try {
            // The factory's arguments: (0, actor, none) or (0, none); the actor itself comes through
            // creatingActor, since it is no value of the argument list.
            const std::array<runtime::Dynamic, 3> args{0, runtime::Dynamic(), runtime::Dynamic()};
            // Lives until the end of the try block, so the former actor is back before attributes
            // are written or init runs.
            const CreatingActor creating(owner);
            made = std::dynamic_pointer_cast<Script>(
                cls->create(runtime::Args(args.data(), type == "actor" ? 3 : 2)));
        } catch (const runtime::TextError& error) {
            runtime::trace("Could not init Behavior: " + name + " with " + classname + "\n" + error.text());
        }
    }
    // Null after a text error, or when the created object is not a Script.
    if (!made) {
        usePlaceholder();
        return;
    }
    script = made;
    // Must come before the attributes and init, because a script reaches its behaviour through the
    // wrapper, as ActorScript::disableThisBehavior does. shared_from_this needs this object to be
    // held by a shared_ptr already.
    script->wrapper = std::static_pointer_cast<Behavior>(shared_from_this());
    initAttributes();
    // The fields are filled even when init is put off; BehaviorManager::enableBehavior runs init
    // later if scriptInit is still false.
    if (disableInit) {
        return;
    }
    // The script may lose its behaviour while its init runs (its actor recycled meanwhile).
    const std::shared_ptr<Script> running = script;
    try {
        running->init();
        // Reached only when init returned. After a text error the flag is not set here, so a later
        // enableBehavior can try init again.
        running->scriptInit = true;
    } catch (const runtime::TextError& error) {
        runtime::trace("Error in when created for behavior: " + name + "\n" + error.text());
    }
}

bool Behavior::valueToWrite(Attribute& attribute, runtime::Dynamic& value) const {
    const std::string& kind = attribute.type;
    if (kind == "joint" || kind == "terrainregion") {
        return false;
    }
    const runtime::Dynamic real = attribute.getRealValue();
    if (kind == "list" || kind == "map") {
        value = ownCopy(real);
        return true;
    }
    if (kind == "actorgroup") {
        // The attribute carries only the group's ID, so the script is given the group found in the
        // engine, or null when there is no engine.
        value = engine ? engine->getGroup(idOf(real)) : nullptr;
        return true;
    }
    value = real;
    return true;
}

std::shared_ptr<models::Actor> Behavior::actorToWrite(Attribute& attribute) const {
    const runtime::Dynamic real = attribute.getRealValue();
    if (attribute.type == "actor" && real.isString()) {
        // "thisactor": the owner.
        return parent.lock();
    }
    if (!engine) {
        return nullptr;
    }
    if (attribute.type == "region") {
        return engine->regions.get(idOf(real));
    }
    // An unset attribute is looked up under ID 0, since idOf turns null into 0.
    return engine->allActors.get(idOf(real));
}

const runtime::ClassInfo::Method* Behavior::answeringMethod(std::string_view message) {
    const runtime::ClassInfo* scriptClass = script ? script->classInfo() : nullptr;
    if (!scriptClass) {
        return nullptr;
    }
    // The class is part of the key, since the behaviour may have been given a script of another
    // class. A remembered null counts as well, so a repeated message that the class does not
    // answer is turned down without a new search.
    if (scriptClass == m_lastClass && message == std::string_view(m_lastMessage.data(), m_lastLength)) {
        return m_lastMethod;
    }
    const runtime::ClassInfo::Method* method = scriptClass->findMethod(message);
    // A message of 48 characters still fits, one of 49 does not. Clearing the class drops the old
    // entry, because scriptClass is not null above and so cannot match it.
    if (message.size() > m_lastMessage.size()) {
        m_lastClass = nullptr;
        return method;
    }
    m_lastClass = scriptClass;
    std::copy(message.begin(), message.end(), m_lastMessage.begin());
    m_lastLength = message.size();
    m_lastMethod = method;
    return m_lastMethod;
}

void Behavior::initAttributes() {
    if (!script) {
        return;
    }
    // Only scripts derived from ActorScript receive their actor in the constructor; in others, an
    // attribute named "actor" is written like the rest.
    const bool actorScript = dynamic_cast<ActorScript*>(script.get()) != nullptr;
    for (const auto& entry : *attributes) {
        const std::shared_ptr<Attribute> attribute = entry.value.objectAs<Attribute>();
        if (!attribute || attribute->hidden) {
            continue;
        }
        // The script's own actor was given at creation.
        if (attribute->type == "actor" && attribute->fieldName == "actor" && actorScript) {
            continue;
        }
        // Each attribute has its own try, so a field that raises a text error is traced and the
        // remaining ones are still written.
        try {
            const std::string_view field = script->toInternalName(attribute->fieldName);
            runtime::Dynamic value;
            // Actors and regions are written as actor pointers through setActorField, and a null
            // pointer is written too. Other types go as plain values, unless valueToWrite says
            // there is nothing to write.
            if (attribute->type == "actor" || attribute->type == "region") {
                script->setActorField(field, actorToWrite(*attribute));
            } else if (valueToWrite(*attribute, value)) {
                script->setFieldByName(field, value);
            }
        } catch (const runtime::TextError& error) {
            runtime::trace("Could not init attribute: " + attribute->fieldName + " - " + error.text());
        }
    }
}

} // namespace com::vantrel::behavior
