#include "com/vantrel/Input.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Control.h"
#include "com/vantrel/Engine.h"

namespace com::vantrel {

double Input::mouseX = 0;
double Input::mouseY = 0;
bool Input::mouseDown = false;
bool Input::mousePressed = false;
bool Input::mouseReleased = false;
bool Input::enabled = false;

namespace {

std::map<std::string, std::shared_ptr<Control>, std::less<>>& controlTable() {
    static std::map<std::string, std::shared_ptr<Control>, std::less<>> table;
    return table;
}

// Tells the control's key listeners while the engine polls keys within a step.
void tellKeyListeners(std::string_view controlName, bool pressed, bool released) {
    Engine* engine = Engine::engine;
    if (!engine || !engine->keyPollOccurred || !engine->whenKeyPressedListeners) {
        return;
    }
    const runtime::Dynamic list = engine->whenKeyPressedListeners->get(controlName);
    if (!list.isNull()) {
        Engine::invokeListeners3(list, pressed, released);
    }
}

} // namespace

void Input::enable() {
    enabled = true;
}

void Input::define(const std::string& controlName, const std::vector<int>& keyCodes) {
    auto made = std::make_shared<Control>(controlName);
    made->keys = keyCodes;
    controlTable()[controlName] = std::move(made);
}

void Input::loadInputConfig() {
    for (const auto& [name, keyNames] : Config::keys) {
        std::vector<int> codes;
        for (const std::string& keyName : keyNames) {
            const int code = keyCodeOf(keyName);
            if (code >= 0) {
                codes.push_back(code);
            }
        }
        define(name, codes);
    }
}

void Input::update() {
    for (auto& [name, entry] : controlTable()) {
        entry->pressed = false;
        entry->released = false;
    }
    mousePressed = false;
    mouseReleased = false;
}

bool Input::pressed(std::string_view controlName) {
    const Control* found = control(controlName);
    return found && found->pressed;
}

bool Input::released(std::string_view controlName) {
    const Control* found = control(controlName);
    return found && found->released;
}

void Input::controlPressed(std::string_view controlName) {
    if (Control* found = control(controlName)) {
        found->pressed = true;
        found->down = true;
        tellKeyListeners(controlName, true, false);
    }
}

void Input::controlReleased(std::string_view controlName) {
    if (Control* found = control(controlName)) {
        found->released = true;
        found->down = false;
        tellKeyListeners(controlName, false, true);
    }
}

void Input::resetStatics() {
    controlTable().clear();
    mouseX = 0;
    mouseY = 0;
    mouseDown = false;
    mousePressed = false;
    mouseReleased = false;
    enabled = false;
}

Control* Input::control(std::string_view controlName) {
    auto& table = controlTable();
    auto found = table.find(controlName);
    return found == table.end() ? nullptr : found->second.get();
}

const std::map<std::string, std::shared_ptr<Control>, std::less<>>& Input::controls() {
    return controlTable();
}

int Input::keyCodeOf(std::string_view keyName) {
    if (keyName.size() == 1 && keyName[0] >= 'A' && keyName[0] <= 'Z') {
        return keyName[0];
    }
    constexpr std::string_view numberPrefix = "NUMBER_";
    if (keyName.size() == numberPrefix.size() + 1 && keyName.starts_with(numberPrefix)) {
        const char digit = keyName.back();
        return digit >= '0' && digit <= '9' ? digit : -1;
    }
    static const std::map<std::string_view, int> named = {
        {"BACKSPACE", 8}, {"TAB", 9},   {"ENTER", 13}, {"SHIFT", 16}, {"CONTROL", 17}, {"ESCAPE", 27},
        {"SPACE", 32},    {"LEFT", 37}, {"UP", 38},    {"RIGHT", 39}, {"DOWN", 40},
    };
    auto found = named.find(keyName);
    return found == named.end() ? -1 : found->second;
}

} // namespace com::vantrel
