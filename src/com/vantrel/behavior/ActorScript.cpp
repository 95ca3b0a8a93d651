#include "com/vantrel/behavior/ActorScript.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/models/Actor.h"

#include <algorithm>

namespace com::vantrel::behavior {

std::shared_ptr<models::Actor> ActorScript::creatingActor;

ActorScript::ActorScript(runtime::Args /*args*/) : actor(creatingActor) {}

ActorScript::ActorScript(std::shared_ptr<models::Actor> owner) : actor(std::move(owner)) {}

void ActorScript::disableThisBehavior() {
    const std::shared_ptr<Behavior> behavior = wrapper.lock();
    if (behavior && actor && actor->behaviors) {
        actor->behaviors->disableBehavior(behavior->name);
    }
}

runtime::Dynamic ActorScript::getValue(std::string_view behaviorName, std::string_view attributeName) {
    return actor && actor->behaviors ? actor->behaviors->getAttribute(behaviorName, attributeName)
                                     : runtime::Dynamic();
}

void ActorScript::setValue(std::string_view behaviorName, std::string_view attributeName,
                           const runtime::Dynamic& value) {
    if (actor && actor->behaviors) {
        actor->behaviors->setAttribute(behaviorName, attributeName, value);
    }
}

runtime::Dynamic ActorScript::shout(std::string_view message, const runtime::Dynamic& args) {
    return actor && actor->behaviors ? actor->behaviors->call(message, args) : runtime::Dynamic();
}

void ActorScript::registerWithOwner(const runtime::Dynamic& list, const runtime::Dynamic& func) {
    // The actor takes the callback out of the list when it dies or is recycled.
    if (actor) {
        actor->registerListener(list, func);
    }
}

} // namespace com::vantrel::behavior
