/*
 * Rebinds named controls while the game runs and converts their key bindings to text entries and
 * back. Input holds the controls and does the binding, so no state is kept here. The two setters
 * pass a single key to Input::define, while the adders and the configuration path work on controls
 * Input already knows and trace a skip for others. Entries written by getControlConfig can be read
 * back by applyControlConfig, and registerClass offers the same functions to the runtime's
 * callers.
 */
#include "com/vantrel/CustomControls.h"

#include "com/vantrel/Control.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Key.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"

using com::vantrel::Input;
using com::vantrel::Key;

namespace {

// The name table's code, or none for a name it lacks.
const int* tableCode(const std::string& keyName) {
    // Null stands for an unknown name, which keeps it apart from a key whose code is 0. Otherwise
    // the pointer aims into the table itself, so callers read it at once and do not keep it.
    auto found = Key::keyboardNameMap.find(keyName);
    return found == Key::keyboardNameMap.end() ? nullptr : &found->second;
}

// Guards the paths that extend or replace bindings of an existing control. The setters do without
// it because Input::define makes a missing control.
bool defined(const std::string& controlName) {
    if (Input::control(controlName)) {
        return true;
    }
    runtime::trace("Skipped undefined control " + controlName + ".");
    return false;
}

// Keeps empty pieces: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result has at least one element. The pieces are views into the text, which must outlive
// them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

// Replaces a control's keys with those of one entry. "fire;32,90" splits into "fire" and "32,90",
// then 32 and 90 are mapped in that order. "fire" or "fire;" leaves the control without new keys,
// and anything after a second ";" is ignored.
void applyEntry(const std::string& entry) {
    const std::vector<std::string_view> pieces = split(entry, ';');
    const std::string controlName(pieces[0]);
    if (!defined(controlName)) {
        return;
    }
    // Unmapping comes first, so the entry's keys replace the old ones instead of joining them.
    Input::unmapControl(controlName);
    std::string list;
    if (pieces.size() > 1 && !pieces[1].empty()) {
        const std::vector<std::string_view> codes = split(pieces[1], ',');
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // A piece that does not start with a number binds nothing.
            if (const std::optional<int> code = runtime::Numbers::parseInt(codes[i])) {
                Input::mapKey(*code, controlName);
            }
            // Collects the pieces as written, so for "32,x,90" the trace shows [32,x,90] although
            // just 32 and 90 are mapped.
            list += (i ? "," : "") + std::string(codes[i]);
        }
    }
    runtime::trace("Set control " + controlName + " to keys [" + list + "].");
}

} // namespace

void CustomControls::setControl(const std::string& controlName, int keyCode) {
    runtime::trace("Set control " + controlName + " to key code " + std::to_string(keyCode) + ".");
    Input::define(controlName, {keyCode});
}

void CustomControls::setControlByName(const std::string& controlName, const std::string& keyName) {
    runtime::trace("Set control " + controlName + " to key " + keyName + ".");
    // The lookup comes before any change, so an unknown key name leaves the control as it was.
    if (const int* code = tableCode(keyName)) {
        Input::define(controlName, {*code});
    } else {
        runtime::trace("Failed to set control " + controlName + " to unknown key " + keyName + ".");
    }
}

void CustomControls::addKeyToControl(const std::string& controlName, int keyCode) {
    runtime::trace("Add key code " + std::to_string(keyCode) + " to control " + controlName + ".");
    if (defined(controlName)) {
        Input::mapKey(keyCode, controlName);
    }
}

void CustomControls::addKeyToControlByName(const std::string& controlName, const std::string& keyName) {
    runtime::trace("Add key " + keyName + " to control " + controlName + ".");
    // The key name is checked before the control, so when both are unknown the trace reports just
    // the key.
    if (const int* code = tableCode(keyName)) {
        if (defined(controlName)) {
            Input::mapKey(*code, controlName);
        }
    } else {
        runtime::trace("Failed to add unknown key " + keyName + " to control " + controlName + ".");
    }
}

// Writes keys but no joystick buttons. A control without keys gives "fire;", which applyEntry
// reads back as an empty binding.
std::vector<std::string> CustomControls::getControlConfig() {
    std::vector<std::string> config;
    for (const auto& control : Input::controls()) {
        std::string entry = control->name + ";";
        for (std::size_t i = 0; i < control->keys.size(); ++i) {
            entry += (i ? "," : "") + std::to_string(control->keys[i]);
        }
        runtime::trace(entry);
        config.push_back(std::move(entry));
    }
    return config;
}

void CustomControls::applyControlConfig(const runtime::Dynamic& config) {
    if (config.isNull()) {
        return;
    }
    const runtime::Array* entries = config.ifArray();
    if (!entries) {
        throw runtime::TextError("Invalid Cast");
    }
    // By index, and the length read each time: a listener told of a release may change the array.
    for (int i = 0; i < config.length(); ++i) {
        // Holding the element by value keeps it readable even if a listener changes the array
        // while it is applied.
        const runtime::Dynamic element = config.at(i);
        if (!element.isNull() && !element.isString()) {
            throw runtime::TextError("Invalid Cast");
        }
        applyEntry(element.isNull() ? std::string() : *element.ifString());
    }
}

void CustomControls::registerClass(runtime::Registry& registry) {
    runtime::ClassInfo& info = registry.add("CustomControls", nullptr);
    // Missing arguments become an empty text or 0 instead of failing. The registered methods
    // capture both helpers by value because they outlive this function.
    auto text = [](runtime::Args args, std::size_t i) {
        return i < args.size() ? args[i].toString() : std::string();
    };
    auto number = [](runtime::Args args, std::size_t i) { return i < args.size() ? args[i].asInt() : 0; };
    info.addStaticMethod("setControl", [=](runtime::Args args) {
        setControl(text(args, 0), number(args, 1));
        return runtime::Dynamic();
    });
    info.addStaticMethod("setControlByName", [=](runtime::Args args) {
        setControlByName(text(args, 0), text(args, 1));
        return runtime::Dynamic();
    });
    info.addStaticMethod("addKeyToControl", [=](runtime::Args args) {
        addKeyToControl(text(args, 0), number(args, 1));
        return runtime::Dynamic();
    });
    info.addStaticMethod("addKeyToControlByName", [=](runtime::Args args) {
        addKeyToControlByName(text(args, 0), text(args, 1));
        return runtime::Dynamic();
    });
    info.addStaticMethod("getControlConfig", [](runtime::Args) {
        runtime::Dynamic list = runtime::Dynamic::newArray();
        for (const std::string& entry : getControlConfig()) {
            list.push(entry);
        }
        return list;
    });
    info.addStaticMethod("applyControlConfig", [](runtime::Args args) {
        // A call without arguments passes null and so changes no binding.
        applyControlConfig(args.empty() ? runtime::Dynamic() : args[0]);
        return runtime::Dynamic();
    });
}
