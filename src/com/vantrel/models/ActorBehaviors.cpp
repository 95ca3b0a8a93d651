/*
 * Joins an actor to its behaviours, its named values, the listener lists it has signed up to and
 * the handle that passes it around as a Dynamic. By-name behaviour calls go through small
 * templates that do nothing, or answer false, when the manager lacks the operation.
 * registerListener and removeAllListeners share one index: a list's position in
 * allListenerReferences is its key in allListeners. Death runs in a fixed order: the flag, then
 * the listeners, then the removal. asValue hands out a cached weak handle, which fromValue turns
 * back into an actor.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Group.h"
#include "runtime/Map.h"

namespace com::vantrel::models {

using runtime::Dynamic;

namespace {

// The manager's by-name operations. A manager that has not got one yet answers as a manager without
// behaviours; these calls take the manager's own operations as soon as it has them.
template <class M>
void managerAdd(M& manager, const std::shared_ptr<behavior::Behavior>& behavior) {
    // The requires test depends on M, so a missing add makes it false and the branch is dropped.
    // In a plain function the same test would fail to compile.
    if constexpr (requires { manager.add(behavior); }) {
        manager.add(behavior);
    }
}

template <class M>
bool managerHas(const M& manager, std::string_view name) {
    if constexpr (requires { manager.hasBehavior(name); }) {
        return manager.hasBehavior(name);
    } else {
        return false;
    }
}

template <class M>
void managerEnable(M& manager, std::string_view name) {
    if constexpr (requires { manager.enableBehavior(name); }) {
        manager.enableBehavior(name);
    }
}

template <class M>
void managerDisable(M& manager, std::string_view name) {
    if constexpr (requires { manager.disableBehavior(name); }) {
        manager.disableBehavior(name);
    }
}

template <class M>
bool managerIsEnabled(const M& manager, std::string_view name) {
    if constexpr (requires { manager.isBehaviorEnabled(name); }) {
        return manager.isBehaviorEnabled(name);
    } else {
        return false;
    }
}

template <class M>
void managerEnableAll(M& manager) {
    // Sets the flags directly instead of going through enableBehavior, so names play no part here.
    if constexpr (requires { manager.getBehaviors(); }) {
        for (const auto& each : manager.getBehaviors()) {
            each->enabled = true;
        }
    }
}

} // namespace

// --- Behaviours and messages ---

void Actor::addBehavior(const std::shared_ptr<behavior::Behavior>& behavior) {
    if (behaviors) {
        managerAdd(*behaviors, behavior);
    }
}

bool Actor::hasBehavior(std::string_view name) const {
    return behaviors && managerHas(*behaviors, name);
}

void Actor::enableBehavior(std::string_view name) {
    if (behaviors) {
        managerEnable(*behaviors, name);
    }
}

void Actor::disableBehavior(std::string_view name) {
    if (behaviors) {
        managerDisable(*behaviors, name);
    }
}

bool Actor::isBehaviorEnabled(std::string_view name) const {
    return behaviors && managerIsEnabled(*behaviors, name);
}

void Actor::enableAllBehaviors() {
    if (behaviors) {
        managerEnableAll(*behaviors);
    }
}

Dynamic Actor::getValue(std::string_view behaviorName, std::string_view attributeName) const {
    // This call and the three below follow `behaviors` directly, so a manager must be in place
    // before they are used.
    return behaviors->getAttribute(behaviorName, attributeName);
}

void Actor::setValue(std::string_view behaviorName, std::string_view attributeName, const Dynamic& value) {
    behaviors->setAttribute(behaviorName, attributeName, value);
}

Dynamic Actor::shout(std::string_view message, const Dynamic& args) {
    return behaviors->call(message, args);
}

Dynamic Actor::say(std::string_view behaviorName, std::string_view message, const Dynamic& args) {
    return behaviors->call2(behaviorName, message, args);
}

// --- Actor values ---

void Actor::setActorValue(std::string_view name, const Dynamic& value) {
    // Without a registry the value is dropped silently, and getActorValue goes on returning an
    // empty Dynamic.
    if (registry) {
        registry->set(name, value);
    }
}

Dynamic Actor::getActorValue(std::string_view name) const {
    return registry ? registry->get(name) : Dynamic();
}

bool Actor::hasActorValue(std::string_view name) const {
    // A name whose stored value is null counts as absent.
    return registry && !registry->get(name).isNull();
}

// --- Listener bookkeeping and death ---

void Actor::registerListener(const Dynamic& list, const Dynamic& function) {
    // Lists compare by identity.
    std::size_t i = 0;
    // The search ends at the list's index, or at the size if the list is new, and that number
    // becomes the key: with lists at 0 and 1, a third gets key 2. This is a record for later
    // removal; the function is not added to `list` here.
    while (i < allListenerReferences.size() && !(allListenerReferences[i] == list)) {
        ++i;
    }
    if (i == allListenerReferences.size()) {
        allListenerReferences.push_back(list);
        // removeAllListeners leaves the map entries in place and skips one whose reference is not
        // an array, so a reused key may still hold functions from an earlier list.
        allListeners[static_cast<int>(i)].clear();
    }
    allListeners[static_cast<int>(i)].push_back(function);
}

void Actor::removeAllListeners() {
    const std::size_t n = allListenerReferences.size();
    for (std::size_t i = 0; i < n; ++i) {
        runtime::Array* items = allListenerReferences[i].ifArray();
        const auto recorded = allListeners.find(static_cast<int>(i));
        if (!items || recorded == allListeners.end()) {
            continue;
        }
        for (const Dynamic& function : recorded->second) {
            // Walking from the end keeps the unvisited indexes valid after an erase, and
            // duplicates go too: removing f from [f, g, f] erases index 2, passes g, erases index
            // 0 and leaves [g].
            for (std::size_t j = items->size(); j-- > 0;) {
                if ((*items)[j] == function) {
                    items->erase(items->begin() + static_cast<std::ptrdiff_t>(j));
                }
            }
        }
        // A reused index starts a fresh list anyway; letting go of the functions now breaks the cycle
        // callback → script → actor at once.
        recorded->second.clear();
    }
    allListenerReferences.clear();
}

void Actor::tellDeathListeners() {
    // Both lists are looked up before any listener runs: one may change the actor's group.
    const Engine::ObjectListenerMap* dies = engine ? engine->whenTypeGroupDiesListeners.get() : nullptr;
    const Dynamic typeList = Engine::listenersUnder(dies, type);
    const Dynamic groupList = Engine::listenersUnder(dies, getGroup());
    // Held: a listener may empty the actor's own lists. An empty list is not copied for nothing.
    if (const runtime::Array* items = whenKilledListeners.ifArray(); items && !items->empty()) {
        const Dynamic own = whenKilledListeners;
        Engine::invokeListeners(own);
    }
    // With neither list present there is no need to build the actor argument. The actor's own
    // listeners, already called above, are not given one.
    if (typeList.isNull() && groupList.isNull()) {
        return;
    }
    const Dynamic self = Engine::actorArgument(*this);
    if (!typeList.isNull()) {
        Engine::invokeListeners2(typeList, self);
    }
    if (!groupList.isNull()) {
        Engine::invokeListeners2(groupList, self);
    }
}

void Actor::die() {
    // Set before the listeners run, so that they already see the actor as dying.
    dying = true;
    // A listener may let go of this actor.
    const std::shared_ptr<platform::display::DisplayObject> hold = weak_from_this().lock();
    // The listeners must be told before the removal, which takes this actor's recorded functions
    // out of the lists and would leave those functions uncalled.
    tellDeathListeners();
    removeAllListeners();
}

std::shared_ptr<actor::Group> Actor::getGroup() const {
    return engine ? engine->getGroup(getGroupID()) : nullptr;
}

std::string Actor::toString() const {
    const std::string& displayName = name();
    // ID 7 without a name gives "Unknown Actor 7"; with the name Bat it gives "[Actor 7,Bat]".
    if (displayName.empty()) {
        return "Unknown Actor " + std::to_string(ID);
    }
    return "[Actor " + std::to_string(ID) + "," + displayName + "]";
}

} // namespace com::vantrel::models

namespace com::vantrel::models {

runtime::Dynamic Actor::asValue() const {
    // The handle is made once and kept, so repeated calls wrap the same object.
    if (!m_value) {
        // Not yet shared (still being made): there is nothing a handle could name for later.
        const auto self = std::const_pointer_cast<platform::display::DisplayObject>(weak_from_this().lock());
        // Nothing is cached on this path, so a later call can still make the handle once a
        // shared_ptr owns the actor.
        if (!self) {
            return {};
        }
        m_value = std::make_shared<ActorValue>(std::static_pointer_cast<Actor>(self));
    }
    return runtime::Dynamic(m_value);
}

std::string ActorValue::toString() const {
    // The handle does not keep its actor alive, hence the "null" text once the actor is gone. A
    // living actor shows as its bare ID, unlike in Actor::toString.
    const std::shared_ptr<Actor> held = actor.lock();
    return held ? std::to_string(held->ID) : "null";
}

std::shared_ptr<Actor> Actor::fromValue(const runtime::Dynamic& value) {
    const auto handle = value.objectAs<ActorValue>();
    // Null has two causes: the value holds no ActorValue, or its actor no longer exists. Callers
    // cannot tell them apart.
    return handle ? handle->actor.lock() : nullptr;
}

} // namespace com::vantrel::models
