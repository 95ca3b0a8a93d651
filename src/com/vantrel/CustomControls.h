#pragma once

#include "runtime/Dynamic.h"

#include <string>
#include <string_view>
#include <vector>

namespace runtime {
class Registry;
}

// Rebinding of the named controls at run time, and their key bindings as text entries of the form
// "fire;32,90" (the control's name, ";", its key codes joined by ","). Every step is traced.
class CustomControls {
public:
    CustomControls() = delete;

    // The control gets this one key, taken from any other control; it is made when missing.
    static void setControl(const std::string& controlName, int keyCode);
    static void setControlByName(const std::string& controlName, const std::string& keyName);
    // Appends the key to a defined control's keys.
    static void addKeyToControl(const std::string& controlName, int keyCode);
    static void addKeyToControlByName(const std::string& controlName, const std::string& keyName);
    // One entry per control, in the control table's order.
    static std::vector<std::string> getControlConfig();
    // Applies entries in order; a value that is neither text nor null throws "Invalid Cast" with the
    // earlier entries applied. An absent configuration (null) keeps the current bindings.
    static void applyControlConfig(const runtime::Dynamic& config);

    static void registerClass(runtime::Registry& registry);
};
