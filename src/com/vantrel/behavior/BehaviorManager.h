#pragma once

#include "runtime/Dynamic.h"

#include <string>
#include <string_view>

namespace com::vantrel::behavior {

// The ordered behaviours of one actor or of the scene; the behaviour runtime fills it in.
class BehaviorManager {
public:
    void initScripts() {}
    void destroy() {}
    runtime::Dynamic getAttribute(std::string_view behaviorName, std::string_view attributeName) const {
        (void)behaviorName;
        (void)attributeName;
        return {};
    }
    void setAttribute(std::string_view behaviorName, std::string_view attributeName, const runtime::Dynamic& value) {
        (void)behaviorName;
        (void)attributeName;
        (void)value;
    }
    // The message on every enabled behaviour.
    runtime::Dynamic call(std::string_view message, const runtime::Dynamic& args) {
        (void)message;
        (void)args;
        return {};
    }
    // The message on the one named enabled behaviour.
    runtime::Dynamic call2(std::string_view behaviorName, std::string_view message, const runtime::Dynamic& args) {
        (void)behaviorName;
        (void)message;
        (void)args;
        return {};
    }
};

} // namespace com::vantrel::behavior
