/*
 * Holds the expected mapping from SDL keys to key codes, as data shared by the keyboard and stage
 * input tests. The first compares the lookup with it directly; the second pushes the same keys
 * through SDL's queue and compares the events that reach the stage. A second list holds keys for
 * which both expect no code and no event.
 */
#pragma once

#include <SDL.h>
#include <vector>

// Every key of the engine's key-code table, as SDL reports it, with the code the stage must see.
struct KeyCodeCase {
    SDL_Keycode key;
    int code;
};

// Rows are unique by key but not by code: left and right Shift both give 16, so the table cannot
// be read backwards. Numpad keys have codes of their own, such as 96 for numpad 0 against 48 for
// the digit 0.
inline std::vector<KeyCodeCase> keyCodeTable() {
    std::vector<KeyCodeCase> table = {
        {SDLK_KP_0, 96},
        {SDLK_KP_1, 97},
        {SDLK_KP_2, 98},
        {SDLK_KP_3, 99},
        {SDLK_KP_4, 100},
        {SDLK_KP_5, 101},
        {SDLK_KP_6, 102},
        {SDLK_KP_7, 103},
        {SDLK_KP_8, 104},
        {SDLK_KP_9, 105},
        {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_PLUS, 107},
        {SDLK_KP_ENTER, 108},
        {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110},
        {SDLK_KP_DIVIDE, 111},
        {SDLK_F1, 112},
        {SDLK_F2, 113},
        {SDLK_F3, 114},
        {SDLK_F4, 115},
        {SDLK_F5, 116},
        {SDLK_F6, 117},
        {SDLK_F7, 118},
        {SDLK_F8, 119},
        {SDLK_F9, 120},
        {SDLK_F10, 121},
        {SDLK_F11, 122},
        {SDLK_F12, 123},
        {SDLK_F13, 124},
        {SDLK_F14, 125},
        {SDLK_F15, 126},
        {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},
        {SDLK_RETURN, 13},
        {SDLK_LGUI, 15},
        {SDLK_RGUI, 15},
        {SDLK_LSHIFT, 16},
        {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},
        {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},
        {SDLK_RALT, 18},
        {SDLK_PAUSE, 19},
        {SDLK_CAPSLOCK, 20},
        {SDLK_ESCAPE, 27},
        {SDLK_SPACE, 32},
        {SDLK_PAGEUP, 33},
        {SDLK_PAGEDOWN, 34},
        {SDLK_END, 35},
        {SDLK_HOME, 36},
        {SDLK_LEFT, 37},
        {SDLK_UP, 38},
        {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},
        {SDLK_INSERT, 45},
        {SDLK_DELETE, 46},
        {SDLK_NUMLOCKCLEAR, 144},
        {SDLK_SEMICOLON, 186},
        {SDLK_EQUALS, 187},
        {SDLK_COMMA, 188},
        {SDLK_MINUS, 189},
        {SDLK_PERIOD, 190},
        {SDLK_SLASH, 191},
        {SDLK_BACKQUOTE, 192},
        {SDLK_LEFTBRACKET, 219},
        {SDLK_BACKSLASH, 220},
        {SDLK_RIGHTBRACKET, 221},
        {SDLK_QUOTE, 222},
    };
    // SDL's letter and digit keys are their lower-case characters.
    for (int i = 0; i < 26; ++i)
        table.push_back({'a' + i, 65 + i});
    // The codes follow the upper-case letters, so 'z' (97 + 25 = 122) maps to 65 + 25 = 90, while
    // digits keep their character value.
    for (int i = 0; i < 10; ++i)
        table.push_back({'0' + i, 48 + i});
    return table;
}

// Keys outside the table, which are never dispatched.
inline constexpr SDL_Keycode keysOutsideTable[] = {
    SDLK_F16,      SDLK_PRINTSCREEN, SDLK_SCROLLLOCK, SDLK_MENU,    SDLK_KP_EQUALS, SDLK_MODE,
    SDLK_VOLUMEUP, SDLK_AUDIOPLAY,   SDLK_RETURN2,    SDLK_EXCLAIM, SDLK_UNKNOWN,
};
