/*
 * Supplies the scripted behaviours the behaviour tests run, and records what happens to them in
 * one list shared by the whole process. A test builds a behaviour with behaviorOf, which first
 * puts the probe classes in the global registry and then looks the class up there, so no engine
 * has to resolve it. Calls on a probe add lines to the list, and the flags and hook on it let a
 * test make an init or a message fail or act midway.
 */
#include "vantrel/behavior/BehaviorTestSupport.h"

#include "com/vantrel/behavior/Attribute.h"
#include "com/vantrel/behavior/Behavior.h"
#include "runtime/Error.h"
#include "runtime/Registry.h"

namespace behaviortest {

using com::vantrel::behavior::Script;

std::vector<std::string>& log() {
    // Built on first use and shared by both probe kinds, so lines pile up across tests until a
    // caller clears the list.
    static std::vector<std::string> lines;
    return lines;
}

template <class Base>
std::string Probe<Base>::name() const {
    // The script holds its behaviour weakly. Once the behaviour is gone the name reads "?" and
    // logging still works.
    const auto behavior = this->wrapper.lock();
    return behavior ? behavior->name : std::string("?");
}

template <class Base>
void Probe<Base>::init() {
    // Logged before the failure check, so an init that raises still leaves its line.
    log().push_back("init " + name());
    if (failInit) {
        throw runtime::TextError("boom");
    }
}

template <class Base>
void Probe<Base>::forwardMessage(std::string_view message) {
    log().push_back("forward " + name() + " " + std::string(message));
}

template <class Base>
void Probe<Base>::setActorField(std::string_view field,
                                const std::shared_ptr<com::vantrel::models::Actor>& actor) {
    // Only `_target` is kept and logged here. Any other actor field goes to the base class and
    // leaves no line.
    if (field != "_target") {
        Base::setActorField(field, actor);
        return;
    }
    log().push_back("target " + name());
    _target = actor;
}

namespace {

template <class T>
void defineProbe(runtime::Registry& registry, const std::string& className, const char* parent) {
    registry.define<T>(className, parent)
        .field("_energy", &T::_energy)
        .field("_list", &T::_list)
        .field("_map", &T::_map)
        .field("_type", &T::_type)
        .field("_font", &T::_font)
        .field("_sound", &T::_sound)
        .field("_group", &T::_group)
        .field("_word", &T::_word)
        .method("_customEvent_hit",
                [](T& self, runtime::Args) -> runtime::Dynamic {
                    // The order matters: the line is logged first, then the hook runs, and
                    // `failHit` is read last, so a hook can still set it for the same call.
                    log().push_back("hit " + self.name());
                    if (self.onHit) {
                        self.onHit();
                    }
                    if (self.failHit) {
                        throw runtime::TextError("hit failed");
                    }
                    return self.name();
                })
        .method("_customEvent_count", [](T&, runtime::Args args) -> runtime::Dynamic {
            // Without arguments the answer is 1; with a first argument of 4 it is 5.
            return args.empty() ? runtime::Dynamic(1) : runtime::Dynamic(args[0].asInt() + 1);
        });
    // Maps the names attributes use to the fields registered above, per class name, so each probe
    // class needs its own call.
    Script::setNameMap(className, {{"energy", "_energy"},
                                   {"list", "_list"},
                                   {"map", "_map"},
                                   {"type", "_type"},
                                   {"font", "_font"},
                                   {"sound", "_sound"},
                                   {"group", "_group"},
                                   {"word", "_word"},
                                   {"target", "_target"},
                                   {"Actor", "actor"}});
}

} // namespace

void registerProbes() {
    runtime::Registry& registry = runtime::Registry::global();
    // The base classes are checked apart from the probes, since something else in the process may
    // have registered them already.
    if (!registry.contains("com.vantrel.behavior.Script")) {
        Script::registerClasses(registry);
    }
    // One probe stands for all three classes, which are defined together below.
    if (registry.contains("scripts.SceneProbe")) {
        return;
    }
    defineProbe<SceneProbe>(registry, "scripts.SceneProbe", "com.vantrel.behavior.SceneScript");
    defineProbe<ActorProbe>(registry, "scripts.ActorProbe", "com.vantrel.behavior.ActorScript");
    registry.define<com::vantrel::behavior::SceneScript>("scripts.Silent",
                                                         "com.vantrel.behavior.SceneScript");
}

std::shared_ptr<com::vantrel::behavior::Behavior>
behaviorOf(const std::string& name, const std::string& classname, bool enabled,
           std::shared_ptr<com::vantrel::models::Actor> owner, std::shared_ptr<runtime::Map> attributes) {
    registerProbes();
    // Any class other than the actor probe, "scripts.Silent" included, is treated as a scene
    // behaviour.
    const std::string type = classname == "scripts.ActorProbe" ? "actor" : "scene";
    auto behavior = std::make_shared<com::vantrel::behavior::Behavior>(
        std::move(owner), nullptr, 1, name, classname, enabled, false, std::move(attributes), type, false);
    // The lookup relies on registerProbes having run above.
    behavior->cls = runtime::Registry::global().find(classname);
    return behavior;
}

runtime::Dynamic attribute(int id, const std::string& name, const std::string& type, runtime::Dynamic value,
                           bool hidden) {
    auto made =
        std::make_shared<com::vantrel::behavior::Attribute>(id, name, name, value, type, nullptr, hidden);
    // Set once more after construction, so the stored value is the one given, whatever the
    // constructor does with it and the type.
    made->value = value;
    return made;
}

} // namespace behaviortest

// The members of Probe are defined in this source file and not in the header, so other test files
// link against these two instantiations. A probe over another base needs its own line here.
template class behaviortest::Probe<com::vantrel::behavior::SceneScript>;
template class behaviortest::Probe<com::vantrel::behavior::ActorScript>;
