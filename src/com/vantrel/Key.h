#pragma once

#include <map>
#include <string>
#include <string_view>

namespace runtime {
class Registry;
}

namespace com::vantrel {

// Key codes and their names. The configuration and every rebinding go through the name table; the letter
// constants are the lower-case codes and do not match the table's letters.
class Key {
public:
    Key() = delete;

    static constexpr int ANY = -1;
    static constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
    static constexpr int ENTER = 13, CONTROL = 17, COMMAND = 15, SPACE = 32, SHIFT = 16, BACKSPACE = 8,
                         CAPS_LOCK = 20;
    static constexpr int DELETE = 46, END = 35, ESCAPE = 27, HOME = 36, INSERT = 45, TAB = 9;
    static constexpr int PAGE_DOWN = 34, PAGE_UP = 33;
    static constexpr int LEFT_SQUARE_BRACKET = 219, RIGHT_SQUARE_BRACKET = 221;
    static constexpr int A = 97, B = 98, C = 99, D = 100, E = 101, F = 102, G = 103, H = 104, I = 105,
                         J = 106, K = 107, L = 108, M = 109, N = 110, O = 111, P = 112, Q = 113, R = 114,
                         S = 115, T = 116, U = 117, V = 118, W = 119, X = 120, Y = 121, Z = 122;
    static constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119,
                         F9 = 120, F10 = 121, F11 = 122, F12 = 123, F13 = 124, F14 = 125, F15 = 126;
    static constexpr int DIGIT_0 = 48, DIGIT_1 = 49, DIGIT_2 = 50, DIGIT_3 = 51, DIGIT_4 = 52, DIGIT_5 = 53,
                         DIGIT_6 = 54, DIGIT_7 = 55, DIGIT_8 = 56, DIGIT_9 = 57;
    static constexpr int NUMPAD_0 = 96, NUMPAD_1 = 97, NUMPAD_2 = 98, NUMPAD_3 = 99, NUMPAD_4 = 100,
                         NUMPAD_5 = 101, NUMPAD_6 = 102, NUMPAD_7 = 103, NUMPAD_8 = 104, NUMPAD_9 = 105;
    static constexpr int NUMPAD_ADD = 107, NUMPAD_DECIMAL = 110, NUMPAD_DIVIDE = 111, NUMPAD_ENTER = 108,
                         NUMPAD_MULTIPLY = 106, NUMPAD_SUBTRACT = 109;

    // A display name; nothing in the game shows it.
    static std::string nameOfKey(int code);

    // Upper-case key name to code: the 101 names of the platform's keyboard.
    using NameMap = std::map<std::string, int, std::less<>>;
    static NameMap keyboardNameMap;

    // The table's code, 0 for a name it lacks (names are matched exactly, so "space" is absent).
    static int keyFromName(std::string_view name);

    static void registerClass(runtime::Registry& registry);
};

} // namespace com::vantrel
