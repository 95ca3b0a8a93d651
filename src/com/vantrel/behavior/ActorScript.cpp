/*
 * Ties a script to its actor and passes attribute reads, writes and shouts on to that actor's
 * behaviour manager. With no actor, or an actor without a manager, reads and shouts give null and
 * writes do nothing. Listeners the script adds to lists are recorded here, so that they can be
 * taken out again in one go.
 */
#include "com/vantrel/behavior/ActorScript.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/models/Actor.h"

#include <algorithm>

namespace com::vantrel::behavior {

std::shared_ptr<models::Actor> ActorScript::creatingActor;

ActorScript::ActorScript(runtime::Args /*args*/) : actor(creatingActor) {}

ActorScript::ActorScript(std::shared_ptr<models::Actor> owner) : actor(std::move(owner)) {}

// Goes through the manager by name; a script without an actor, or whose behaviour is gone, does
// nothing.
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
    recordedListeners.push_back({list.arrayPtr(), func.functionPtr()});
}

void ActorScript::removeRecordedListeners() {
    for (const RecordedListener& record : recordedListeners) {
        const std::shared_ptr<runtime::Array> list = record.list.lock();
        const std::shared_ptr<runtime::Function> callback = record.callback.lock();
        // A list or callback that has already died leaves nothing to remove.
        if (!list || !callback) {
            continue;
        }
        // Matches by the identity of the function object, so every entry holding this same
        // callback goes and the others stay.
        std::erase_if(*list, [&](const runtime::Dynamic& item) { return item.ifFunction() == callback.get(); });
    }
    recordedListeners.clear();
}

} // namespace com::vantrel::behavior
