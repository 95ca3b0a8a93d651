#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <array>
#include <memory>
#include <string>

namespace runtime {
class ClassInfo;
}
namespace com::vantrel {
class Engine;
}
namespace com::vantrel::models {
class Actor;
}

namespace com::vantrel::behavior {

class Attribute;
class Script;

// A behaviour definition as the behaviour file gives it, or a behaviour bound to an actor or the scene:
// its class name, kind, enabled state and attributes (attribute ID in decimal to an Attribute object).
class Behavior : public runtime::Object {
public:
    // A definition has no parent and no engine; the script class is looked up only with an engine. A null
    // parent with an engine is the scene.
    Behavior(std::shared_ptr<models::Actor> parent, Engine* engine, int ID, std::string name,
             std::string classname, bool enabled, bool drawable, std::shared_ptr<runtime::Map> attributes,
             std::string type, bool isEvent);
    ~Behavior() override;

    // Makes the script, writes the attributes and, unless disableInit, runs its init.
    void initScript(bool disableInit = false);
    // Writes every visible attribute into the script's fields.
    void initAttributes();

    // Not owning: the actor owns its behaviours. Empty for the scene and in a definition.
    std::weak_ptr<models::Actor> parent;
    Engine* engine;
    bool enabled;
    bool drawable;
    bool isEvent;
    int ID;
    std::string name;
    // "actor" or "scene".
    std::string type;
    std::string classname;
    const runtime::ClassInfo* cls = nullptr;
    std::shared_ptr<Script> script;
    std::shared_ptr<runtime::Map> attributes;

    // The script's method for the message, or null when its class does not answer it. Remembers the
    // last message asked, since a shout usually repeats one name: the look-up is then a comparison of
    // texts.
    const runtime::ClassInfo::Method* answeringMethod(std::string_view message);
    bool answers(std::string_view message) { return answeringMethod(message) != nullptr; }

private:
    // The last message, held in place: remembering a message never allocates. A longer one is not
    // remembered.
    std::array<char, 48> m_lastMessage{};
    std::size_t m_lastLength = 0;
    const runtime::ClassInfo* m_lastClass = nullptr;
    const runtime::ClassInfo::Method* m_lastMethod = nullptr;
    bool ownedByActor = false;

    void usePlaceholder();
    // The value initAttributes writes for the attribute; false for a type that writes nothing.
    bool valueToWrite(Attribute& attribute, runtime::Dynamic& value) const;
    // The actor or region an "actor" or "region" attribute names.
    std::shared_ptr<models::Actor> actorToWrite(Attribute& attribute) const;
};

} // namespace com::vantrel::behavior
