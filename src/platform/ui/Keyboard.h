#pragma once

#include <cstdint>
#include <optional>

namespace platform::ui {

// The engine's key codes, mapped from SDL's layout-aware key codes (the key that types A gives 65).
// The table is a stable contract: saved key bindings hold these codes.
class Keyboard {
public:
    // The code for an SDL_Keycode, or nothing for a key outside the table, which is never dispatched.
    static std::optional<int> keyCodeOf(std::int32_t sdlKeycode);
    // The character an unshifted key types (text input is off), 0 for keys that type none.
    static int charCodeOf(std::int32_t sdlKeycode);
};

} // namespace platform::ui
