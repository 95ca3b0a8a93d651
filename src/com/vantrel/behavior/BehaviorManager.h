#pragma once

#include "runtime/Dynamic.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel::behavior {

class Behavior;

// The ordered behaviours of one actor or of the scene, found by name; shouts go to every enabled behaviour,
// says to one. Names are looked up as views, so a known name costs no allocation.
class BehaviorManager {
public:
    BehaviorManager() = default;
    BehaviorManager(const BehaviorManager&) = delete;
    BehaviorManager& operator=(const BehaviorManager&) = delete;

    // A later behaviour of the same name takes the name; both stay in the list.
    void add(std::shared_ptr<Behavior> behavior);
    // Makes every script; a disabled behaviour's init waits for its first enable.
    void initScripts();
    bool hasBehavior(std::string_view behaviorName) const;
    // Runs a pending init first.
    void enableBehavior(std::string_view behaviorName);
    void disableBehavior(std::string_view behaviorName);
    bool isBehaviorEnabled(std::string_view behaviorName) const;
    // The attribute name is mapped to its field; an unknown field gives null.
    runtime::Dynamic getAttribute(std::string_view behaviorName, std::string_view attributeName) const;
    // The exact field name; anything else raises "Invalid field:" + name. Tells the property listeners.
    void setAttribute(std::string_view behaviorName, std::string_view attributeName,
                      const runtime::Dynamic& value);
    // The message to every enabled behaviour; the result of the last method called. `args` is a list.
    runtime::Dynamic call(std::string_view message, const runtime::Dynamic& args);
    runtime::Dynamic call(std::string_view message, runtime::Args args);
    // The message to the named enabled behaviour.
    runtime::Dynamic call2(std::string_view behaviorName, std::string_view message,
                           const runtime::Dynamic& args);
    runtime::Dynamic call2(std::string_view behaviorName, std::string_view message, runtime::Args args);
    void destroy();

    const std::vector<std::shared_ptr<Behavior>>& getBehaviors() const { return behaviors; }
    Behavior* find(std::string_view behaviorName) const;

    // Sees every message as it is sent, before delivery: the behaviour's name for a say, empty for a
    // shout. For test hosts that log the game's conversation.
    static std::function<void(const BehaviorManager& manager, std::string_view behaviorName,
                              std::string_view message, runtime::Args args)>
        messageObserver;

private:
    // The entry that holds the name: the last one added under it. Few behaviours share a manager, so a
    // scan from the back beats hashing the name.
    const std::shared_ptr<Behavior>* entry(std::string_view behaviorName) const;

    std::vector<std::shared_ptr<Behavior>> behaviors;
    bool destroyed = false;
};

} // namespace com::vantrel::behavior
