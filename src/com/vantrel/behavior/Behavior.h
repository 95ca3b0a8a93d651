#pragma once

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <memory>
#include <string>

namespace runtime {
class ClassInfo;
}
namespace com::vantrel {
class Engine;
}

namespace com::vantrel::behavior {

// A behaviour definition as the behaviour file gives it, or a behaviour bound to an actor or the scene:
// its class name, kind, enabled state and attributes (attribute ID in decimal to an Attribute object).
class Behavior : public runtime::Object {
public:
    // A definition has no parent and no engine; the script class is looked up only with an engine.
    Behavior(runtime::Dynamic parent, Engine* engine, int ID, std::string name, std::string classname,
             bool enabled, bool drawable, std::shared_ptr<runtime::Map> attributes, std::string type,
             bool isEvent);

    runtime::Dynamic parent;
    Engine* engine;
    bool enabled;
    bool drawable;
    bool isEvent;
    int ID;
    std::string name;
    // "actor" or "scene".
    std::string type;
    std::string classname;
    // The script class and the script object, set by the behaviour runtime.
    const runtime::ClassInfo* cls = nullptr;
    std::shared_ptr<runtime::Object> script;
    std::shared_ptr<runtime::Map> attributes;
};

} // namespace com::vantrel::behavior
