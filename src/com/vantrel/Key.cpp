/*
 * Translates between key names and key codes and exposes both directions to the runtime registry.
 * Name lookups go through one mutable table, filled during static initialisation and replaceable
 * as a whole through the registered field. Code-to-name lookups use fixed ranges and a switch
 * instead, so replacing the table does not change them.
 */
#include "com/vantrel/Key.h"

#include "runtime/Map.h"
#include "runtime/Registry.h"

namespace com::vantrel {

namespace {

// Builds the default table from three computed runs and a fixed list. Letters get their upper-case
// character codes, so "A" is 65 while the constant Key::A is 97.
Key::NameMap makeNameMap() {
    Key::NameMap names;
    for (int i = 0; i <= 9; ++i) {
        names["NUMBER_" + std::to_string(i)] = 48 + i;
        names["NUMPAD_" + std::to_string(i)] = 96 + i;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        names[std::string(1, c)] = c;
    }
    for (int i = 1; i <= 15; ++i) {
        // F1 is 112 and F15 is 126.
        names["F" + std::to_string(i)] = 111 + i;
    }
    static const std::pair<const char*, int> fixed[] = {
        {"NUMPAD_MULTIPLY", 106},
        {"NUMPAD_ADD", 107},
        {"NUMPAD_ENTER", 108},
        {"NUMPAD_SUBTRACT", 109},
        {"NUMPAD_DECIMAL", 110},
        {"NUMPAD_DIVIDE", 111},
        {"BACKSPACE", 8},
        {"TAB", 9},
        {"ENTER", 13},
        {"COMMAND", 15},
        {"SHIFT", 16},
        {"CONTROL", 17},
        {"ALTERNATE", 18},
        {"BREAK", 19},
        {"CAPS_LOCK", 20},
        {"NUMPAD", 21},
        {"ESCAPE", 27},
        {"SPACE", 32},
        {"PAGE_UP", 33},
        {"PAGE_DOWN", 34},
        {"END", 35},
        {"HOME", 36},
        {"LEFT", 37},
        {"UP", 38},
        {"RIGHT", 39},
        {"DOWN", 40},
        {"INSERT", 45},
        {"DELETE", 46},
        {"NUMLOCK", 144},
        {"SEMICOLON", 186},
        {"EQUAL", 187},
        {"COMMA", 188},
        {"MINUS", 189},
        {"PERIOD", 190},
        {"SLASH", 191},
        {"BACKQUOTE", 192},
        {"LEFTBRACKET", 219},
        {"BACKSLASH", 220},
        {"RIGHTBRACKET", 221},
        {"QUOTE", 222},
    };
    for (const auto& [name, code] : fixed) {
        names[name] = code;
    }
    return names;
}

} // namespace

// Filled by dynamic initialisation, so a static initialiser in another source file must not rely
// on the names being there yet.
Key::NameMap Key::keyboardNameMap = makeNameMap();

// The result is not always a valid table name: code 20 gives "CAPS LOCK" with a space, while the
// table holds "CAPS_LOCK".
std::string Key::nameOfKey(int code) {
    // The ranges overlap and the first match wins, so their order decides the result. Code 112
    // returns "p" here, and 123 is the first code to reach the F range, giving "F12".
    if (code >= 97 && code <= 122) {
        return std::string(1, static_cast<char>(code));
    }
    if (code >= 112 && code <= 126) {
        return "F" + std::to_string(code - 111);
    }
    if (code >= 96 && code <= 105) {
        return "NUMPAD " + std::to_string(code - 96);
    }
    switch (code) {
    case 8:
        return "BACKSPACE";
    case 9:
        return "TAB";
    case 13:
        return "ENTER";
    case 15:
        return "COMMAND";
    case 16:
        return "SHIFT";
    case 17:
        return "CONTROL";
    case 20:
        return "CAPS LOCK";
    case 27:
        return "ESCAPE";
    case 32:
        return "SPACE";
    case 33:
        return "PAGE UP";
    case 34:
        return "PAGE DOWN";
    case 35:
        return "END";
    case 36:
        return "HOME";
    case 37:
        return "LEFT";
    case 38:
        return "UP";
    case 39:
        return "RIGHT";
    case 40:
        return "DOWN";
    case 45:
        return "INSERT";
    case 46:
        return "DELETE";
    default:
        break;
    }
    // The character of that code; codes beyond one byte keep their low byte, as a one-character text.
    return std::string(1, static_cast<char>(code));
}

int Key::keyFromName(std::string_view name) {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto found = keyboardNameMap.find(name);
    return found == keyboardNameMap.end() ? 0 : found->second;
}

void Key::registerClass(runtime::Registry& registry) {
    runtime::ClassInfo& info = registry.add("com.vantrel.Key", nullptr);
    info.addStaticField(
        "keyboardNameMap",
        [] {
            // Each read builds a new map, so a script that edits it must assign it back to the
            // field for the edit to take effect.
            auto map = std::make_shared<runtime::Map>();
            for (const auto& [name, code] : keyboardNameMap) {
                map->set(name, code);
            }
            return runtime::Dynamic(map);
        },
        [](const runtime::Dynamic& value) {
            NameMap names;
            // A value that is not a map leaves names empty, which clears the table and makes every
            // later lookup return 0.
            if (const runtime::Map* map = value.ifMap()) {
                for (const runtime::Map::Entry& entry : *map) {
                    names[entry.key] = entry.value.asInt();
                }
            }
            // The table is replaced only after all entries are converted; names absent from the
            // new map are lost, not merged with the defaults.
            keyboardNameMap = std::move(names);
        });
    info.addStaticMethod("keyFromName", [](runtime::Args args) {
        // A missing argument becomes the empty name here and code 0 in nameOfKey.
        return runtime::Dynamic(keyFromName(args.empty() ? std::string() : args[0].toString()));
    });
    info.addStaticMethod("nameOfKey", [](runtime::Args args) {
        return runtime::Dynamic(nameOfKey(args.empty() ? 0 : args[0].asInt()));
    });
}

} // namespace com::vantrel
