#pragma once

// Small behaviour classes for the behaviour tests, registered once under "scripts.*" in the global
// registry, and a log of what they were asked to do.

#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/Dynamic.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace com::vantrel {
class Engine;
}
namespace com::vantrel::behavior {
class Behavior;
}

namespace behaviortest {

// Every init, message and forwarded message, as "<what> <behaviour name>[ <detail>]".
std::vector<std::string>& log();

// Fields `_energy` (attribute "energy"), `_list`, `_map`, `_type`, `_font`, `_sound`, `_group`, `_word`;
// an actor field `_target`; messages `_customEvent_hit` (returns the behaviour's name, or raises a text
// error while `failHit`) and `_customEvent_count` (returns its first argument plus one). An init raises a
// text error while `failInit` is set for the class.
template <class Base>
class Probe : public Base {
public:
    using Base::Base;

    void init() override;
    void forwardMessage(std::string_view message) override;
    void setActorField(std::string_view field,
                       const std::shared_ptr<com::vantrel::models::Actor>& actor) override;
    std::string name() const;

    runtime::Dynamic _energy = 0;
    runtime::Dynamic _list;
    runtime::Dynamic _map;
    runtime::Dynamic _type;
    runtime::Dynamic _font;
    runtime::Dynamic _sound;
    runtime::Dynamic _group;
    runtime::Dynamic _word;
    std::shared_ptr<com::vantrel::models::Actor> _target;
    bool failHit = false;
    // Run by `_customEvent_hit` after it logs.
    std::function<void()> onHit;
    static inline bool failInit = false;
};

using SceneProbe = Probe<com::vantrel::behavior::SceneScript>;
using ActorProbe = Probe<com::vantrel::behavior::ActorScript>;

// "scripts.SceneProbe", "scripts.ActorProbe", and "scripts.Silent" (a bare scene script).
void registerProbes();

// A behaviour bound to the actor (or the scene, for null), its class looked up without an engine.
std::shared_ptr<com::vantrel::behavior::Behavior>
behaviorOf(const std::string& name, const std::string& classname, bool enabled = true,
           std::shared_ptr<com::vantrel::models::Actor> owner = nullptr,
           std::shared_ptr<runtime::Map> attributes = nullptr);

// An attribute with a stored value.
runtime::Dynamic attribute(int id, const std::string& name, const std::string& type, runtime::Dynamic value,
                           bool hidden = false);

template <class T = SceneProbe>
T& scriptOf(const com::vantrel::behavior::Behavior& behavior);

} // namespace behaviortest

#include "com/vantrel/behavior/Behavior.h"

template <class T>
T& behaviortest::scriptOf(const com::vantrel::behavior::Behavior& behavior) {
    return dynamic_cast<T&>(*behavior.script);
}
