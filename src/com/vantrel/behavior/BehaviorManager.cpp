/*
 * Routes messages, attribute access and enabling to the behaviours of one owner. Behaviours are
 * added first, initScripts then makes their scripts, and after that call and call2 hand messages
 * to deliver, which runs the matching method. Script code may change the list while it is being
 * walked, so the loops go by index, and shared pointers hold whatever is running. Once destroy has
 * run, a shout delivers nothing more.
 */
#include "com/vantrel/behavior/BehaviorManager.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace com::vantrel::behavior {

namespace {

// The elements of a list value as arguments; anything else gives none.
runtime::Args argsOf(const runtime::Dynamic& args) {
    const runtime::Array* list = args.ifArray();
    return list ? runtime::Args(list->data(), list->size()) : runtime::Args();
}

// Calls the script's method named by the message into `result`; a missing method or a text error goes to
// forwardMessage instead. True when the method returned.
bool deliver(Behavior& behavior, Script& script, std::string_view message, runtime::Args args,
             runtime::Dynamic& result) {
    try {
        if (const runtime::ClassInfo::Method* method = behavior.answeringMethod(message)) {
            // When the method throws, the assignment does not happen, so `result` keeps what an
            // earlier behaviour of the same shout returned.
            result = (*method)(script, args);
            return true;
        }
    } catch (const runtime::TextError&) {
        // Dropped without a report, as an unanswered message is.
    }
    script.forwardMessage(message);
    return false;
}

void traceUnknown(std::string_view behaviorName) {
    runtime::trace("Warning: Behavior does not exist - " + std::string(behaviorName));
}

} // namespace

void BehaviorManager::add(std::shared_ptr<Behavior> behavior) {
    if (!behavior) {
        return;
    }
    behaviors.push_back(std::move(behavior));
}

void BehaviorManager::initScripts() {
    // Behaviours an init attaches meanwhile are not part of this pass.
    const std::size_t count = behaviors.size();
    // The current size is checked as well as the count, since an init that leads to destroy
    // empties the list.
    for (std::size_t i = 0; i < count && i < behaviors.size(); ++i) {
        // The shared pointer keeps the behaviour alive if its own init clears the list.
        const std::shared_ptr<Behavior> behavior = behaviors[i];
        behavior->initScript(!behavior->enabled);
    }
}

// The pointer leads into the vector and is good only until the list changes. Callers that go on to
// run script code copy the shared pointer first.
const std::shared_ptr<Behavior>* BehaviorManager::entry(std::string_view behaviorName) const {
    for (auto each = behaviors.rbegin(); each != behaviors.rend(); ++each) {
        if ((*each)->name == behaviorName) {
            return &*each;
        }
    }
    return nullptr;
}

Behavior* BehaviorManager::find(std::string_view behaviorName) const {
    const std::shared_ptr<Behavior>* found = entry(behaviorName);
    return found ? found->get() : nullptr;
}

bool BehaviorManager::hasBehavior(std::string_view behaviorName) const {
    return find(behaviorName) != nullptr;
}

void BehaviorManager::enableBehavior(std::string_view behaviorName) {
    const std::shared_ptr<Behavior>* found = entry(behaviorName);
    if (!found) {
        return;
    }
    // Copied before init runs: an init that adds a behaviour may move the vector's storage and
    // leave `found` dangling.
    const std::shared_ptr<Behavior> behavior = *found;
    const std::shared_ptr<Script> script = behavior->script;
    // Init is run only while it has not yet succeeded, so disabling and enabling again does not
    // repeat it.
    if (script && !script->scriptInit) {
        try {
            script->init();
            script->scriptInit = true;
        } catch (const runtime::TextError& error) {
            runtime::trace("Error in when created for behavior: " + behavior->name);
            runtime::trace(error.text());
        }
    }
    // Set after init, so a behaviour that was disabled gets no shouts while its init runs. A text
    // error in init does not stop it from being enabled.
    behavior->enabled = true;
}

void BehaviorManager::disableBehavior(std::string_view behaviorName) {
    if (Behavior* behavior = find(behaviorName)) {
        behavior->enabled = false;
    }
}

bool BehaviorManager::isBehaviorEnabled(std::string_view behaviorName) const {
    const Behavior* behavior = find(behaviorName);
    return behavior && behavior->enabled;
}

runtime::Dynamic BehaviorManager::getAttribute(std::string_view behaviorName,
                                               std::string_view attributeName) const {
    const Behavior* behavior = find(behaviorName);
    if (!behavior || !behavior->script) {
        traceUnknown(behaviorName);
        return {};
    }
    // The attribute name is mapped by the script itself, since the field names depend on its
    // class.
    const std::shared_ptr<Script> script = behavior->script;
    return script->getFieldByName(script->toInternalName(attributeName));
}

void BehaviorManager::setAttribute(std::string_view behaviorName, std::string_view attributeName,
                                   const runtime::Dynamic& value) {
    const Behavior* behavior = find(behaviorName);
    if (!behavior || !behavior->script) {
        traceUnknown(behaviorName);
        return;
    }
    const std::shared_ptr<Script> script = behavior->script;
    script->setFieldByName(attributeName, value);
    // Reached only when the write went through: an invalid field raises its error on the line
    // before, and no listener is told.
    script->propertyChanged(attributeName, value);
}

runtime::Dynamic BehaviorManager::call(std::string_view message, const runtime::Dynamic& args) {
    return call(message, argsOf(args));
}

std::function<void(const BehaviorManager&, std::string_view, std::string_view, runtime::Args)>
    BehaviorManager::messageObserver;

runtime::Dynamic BehaviorManager::call(std::string_view message, runtime::Args args) {
    if (messageObserver) {
        messageObserver(*this, {}, message, args);
    }
    runtime::Dynamic result;
    // A handler may shout again, add behaviours or end the owner: the list is read by index each time,
    // up to the count taken now.
    const std::size_t count = behaviors.size();
    // If the first of three handlers adds a behaviour, the size becomes 4 but the count stays 3,
    // so the new one does not get this shout. If a handler calls destroy, the flag ends the loop
    // at its next step.
    for (std::size_t i = 0; i < count && !destroyed && i < behaviors.size(); ++i) {
        Behavior& behavior = *behaviors[i];
        if (!behavior.enabled || !behavior.script) {
            continue;
        }
        // Keeps the script alive while its handler runs, even if that handler drops the behaviour.
        // The plain reference to the behaviour is enough, because deliver uses it only before the
        // method starts.
        const std::shared_ptr<Script> script = behavior.script;
        // Each method that returns overwrites `result`: with answers 1 and then 2 the shout gives
        // 2. A behaviour that does not answer leaves the value as it was.
        deliver(behavior, *script, message, args, result);
    }
    return result;
}

runtime::Dynamic BehaviorManager::call2(std::string_view behaviorName, std::string_view message,
                                        const runtime::Dynamic& args) {
    return call2(behaviorName, message, argsOf(args));
}

runtime::Dynamic BehaviorManager::call2(std::string_view behaviorName, std::string_view message,
                                        runtime::Args args) {
    // Told before the look-up, so a say to an absent or disabled behaviour is seen too.
    if (messageObserver) {
        messageObserver(*this, behaviorName, message, args);
    }
    const std::shared_ptr<Behavior>* found = entry(behaviorName);
    if (!found || !(*found)->enabled || !(*found)->script) {
        return {};
    }
    // Both are held here because the handler may empty the list, which would otherwise free them
    // in the middle of the call.
    const std::shared_ptr<Behavior> behavior = *found;
    const std::shared_ptr<Script> script = behavior->script;
    runtime::Dynamic result;
    return deliver(*behavior, *script, message, args, result) ? result : runtime::Dynamic();
}

void BehaviorManager::destroy() {
    behaviors.clear();
    // Tells a shout still on the stack to stop. The flag is never reset, so behaviours added
    // afterwards get no shouts either.
    destroyed = true;
}

} // namespace com::vantrel::behavior
