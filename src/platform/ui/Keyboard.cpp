/*
 * Translates SDL keycodes into the engine's key codes and into character codes. Key codes come
 * from two constant tables, runs of consecutive keys first and single keys after them; character
 * codes are worked out from the keycode's own value. Nothing is stored between calls.
 */
#include "platform/ui/Keyboard.h"

#include <SDL.h>

namespace platform::ui {
namespace {

// Both ends are inclusive, and SDL's own codes must be consecutive within the run too.
struct KeyRange {
    SDL_Keycode first;
    SDL_Keycode last;
    int code; // the code of `first`; the rest follow in order
};

// Runs of SDL keys whose engine codes are consecutive.
constexpr KeyRange keyRanges[] = {
    {SDLK_a, SDLK_z, 65},     {SDLK_0, SDLK_9, 48},      {SDLK_KP_1, SDLK_KP_9, 97},
    {SDLK_F1, SDLK_F12, 112}, {SDLK_F13, SDLK_F15, 124},
};

struct KeyCode {
    SDL_Keycode key;
    int code;
};

// Left and right modifiers share one code. Keypad 0 stands alone because SDL numbers it after
// keypad 9, while its code here comes before keypad 1.
constexpr KeyCode singleKeys[] = {
    {SDLK_KP_0, 96},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_ENTER, 108},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},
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

} // namespace

std::optional<int> Keyboard::keyCodeOf(std::int32_t sdlKeycode) {
    // SDLK_c lies two past SDLK_a, so it gives 65 + 2 = 67.
    for (const KeyRange& range : keyRanges)
        if (sdlKeycode >= range.first && sdlKeycode <= range.last)
            return range.code + (sdlKeycode - range.first);
    for (const KeyCode& single : singleKeys)
        if (single.key == sdlKeycode)
            return single.code;
    return std::nullopt;
}

// SDL's keycode for a printable key is its ASCII character, so the A key gives 97 even with shift
// held. Arrows, function keys and keypad digits have codes far above 126 and give 0, which is also
// why keypad Enter needs its own test.
int Keyboard::charCodeOf(std::int32_t sdlKeycode) {
    if (sdlKeycode == SDLK_RETURN || sdlKeycode == SDLK_KP_ENTER)
        return 13;
    if (sdlKeycode == SDLK_TAB || sdlKeycode == SDLK_BACKSPACE || (sdlKeycode >= 32 && sdlKeycode < 127))
        return sdlKeycode;
    return 0;
}

} // namespace platform::ui
