// The repair of a loaded save.
#include "scripts/GameRules.h"

#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/GameModel.h"
#include "runtime/DeepCopy.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

constexpr int HIGHEST_KEY_CODE = 511;

// The starting value of a game attribute, copied, so that a repair never shares the defaults' objects.
Dynamic defaultOf(const std::string& name) {
    const auto model = com::vantrel::models::GameModel::get();
    return model ? runtime::deepCopy(model->gameAttributes.get(name)) : Dynamic();
}

void repairKind(const std::string& name, bool wantMap) {
    const Dynamic value = Script::getGameAttribute(name);
    if (wantMap ? value.isMap() : value.isArray()) {
        return;
    }
    Dynamic fresh = defaultOf(name);
    if (wantMap ? !fresh.isMap() : !fresh.isArray()) {
        fresh = wantMap ? Dynamic::newMap() : Dynamic::newArray();
    }
    runtime::trace("Game attribute " + name + " is no " + (wantMap ? "map" : "list") + ": reset to its default");
    Script::setGameAttribute(name, fresh);
}

// The shapes of the settings: a flag, a whole number from 0 to a highest value (the sliders, the track,
// the control scheme), or the side of the on-screen arrows.
enum class Shape { Flag, Level, Side };
struct Setting {
    const char* name;
    Shape shape;
    int highest;
};
constexpr std::array<Setting, 12> SETTINGS{{
    {"musicvol", Shape::Level, 10},
    {"effectvol", Shape::Level, 10},
    {"tiltsens", Shape::Level, 10},
    {"track", Shape::Level, 4},
    {"control", Shape::Level, 2},
    {"arrowloc", Shape::Side, 0},
    {"mute", Shape::Flag, 0},
    {"vibrate", Shape::Flag, 0},
    {"fullscreen", Shape::Flag, 0},
    {"Custom", Shape::Flag, 0},
    {"tutorial", Shape::Flag, 0},
    {"chest", Shape::Flag, 0},
}};

// What the setting should be, or empty when the value has that shape.
std::string settingFault(const Setting& setting, const Dynamic& value) {
    switch (setting.shape) {
    case Shape::Flag:
        return value.isBool() ? std::string() : "no flag";
    case Shape::Level: {
        const double n = value.isNumber() ? value.asFloat() : -1;
        const bool fits = std::isfinite(n) && std::trunc(n) == n && n >= 0 && n <= setting.highest;
        return fits ? std::string() : "no whole number from 0 to " + std::to_string(setting.highest);
    }
    case Shape::Side: {
        const std::string* side = value.ifString();
        return side && (*side == "l" || *side == "m" || *side == "r") ? std::string() : "no side l, m or r";
    }
    }
    return {};
}

void repairSettings() {
    for (const Setting& setting : SETTINGS) {
        const Dynamic value = Script::getGameAttribute(setting.name);
        const std::string fault = settingFault(setting, value);
        if (fault.empty()) {
            continue;
        }
        const Dynamic fresh = defaultOf(setting.name);
        if (!settingFault(setting, fresh).empty()) {
            continue;
        }
        runtime::trace("Game attribute " + std::string(setting.name) + " is " + fault + " (" + value.toString() +
                       "): reset to its default " + fresh.toString());
        Script::setGameAttribute(setting.name, fresh);
    }
}

// Bindings the run scene could not apply would stay in the file for good: they are dropped here.
void repairBindings() {
    const Dynamic saved = Script::getGameAttribute("Controls");
    if (!saved.isArray()) {
        runtime::trace("saved key bindings not applied: Controls is no list; reset to its default");
        Dynamic fresh = defaultOf("Controls");
        Script::setGameAttribute("Controls", fresh.isArray() ? fresh : Dynamic::newArray());
        return;
    }
    Dynamic valid = Dynamic::newArray();
    for (int i = 0; i < saved.length(); ++i) {
        const Dynamic entry = saved.at(i);
        if (const std::string fault = GameRules::bindingFault(entry); !fault.empty()) {
            runtime::trace("saved key bindings not applied in full: skipped '" + entry.toString() + "' (" + fault +
                           "); dropped from the save");
        } else {
            valid.push(entry);
        }
    }
    if (valid.length() != saved.length()) {
        Script::setGameAttribute("Controls", valid);
    }
}

} // namespace

void GameRules::repairSavedAttributes() {
    for (const char* name : {"inventory", "gamestate", "total", "best", "achglobalmap"}) {
        repairKind(name, true);
    }
    const Dynamic rewards = Script::getGameAttribute("rewards");
    if (!rewards.isArray()) {
        runtime::trace("Game attribute rewards is no list: reset to its placeholder");
        Script::setGameAttribute("rewards", Dynamic::newArray({-1}));
    } else if (rewards.ifArray()->empty()) {
        // Entry 0 is never a reward: without it one waiting reward would count as none.
        runtime::trace("Game attribute rewards is empty: its placeholder is put back");
        rewards.push(-1);
    }
    const Dynamic last = Script::getGameAttribute("lastchest");
    if (!last.isNumber() || !std::isfinite(last.asFloat())) {
        runtime::trace("Game attribute lastchest is no time: reset to 0");
        Script::setGameAttribute("lastchest", 0);
    }
    repairSettings();
    repairBindings();
}

std::string GameRules::bindingFault(const Dynamic& entry) {
    if (!entry.isString()) {
        return "no text";
    }
    const std::string_view text = *entry.ifString();
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos) {
        return "no ';'";
    }
    if (!com::vantrel::Input::control(text.substr(0, semicolon))) {
        return "unknown control";
    }
    std::string_view codes = text.substr(semicolon + 1);
    if (codes.empty()) {
        return "no key";
    }
    while (true) {
        const std::size_t comma = codes.find(',');
        const std::string_view code = codes.substr(0, comma);
        const bool digits = !code.empty() && code.size() <= 3 &&
                            std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoi(std::string(code)) > HIGHEST_KEY_CODE) {
            return "bad key code";
        }
        if (comma == std::string_view::npos) {
            return {};
        }
        codes.remove_prefix(comma + 1);
    }
}

} // namespace scripts
