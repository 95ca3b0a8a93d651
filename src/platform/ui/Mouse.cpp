/*
 * Shows or hides the system cursor through SDL's cursor switch.
 */
#include "platform/ui/Mouse.h"

#include <SDL.h>

namespace platform::ui {

void Mouse::show() {
    SDL_ShowCursor(SDL_ENABLE);
}

void Mouse::hide() {
    SDL_ShowCursor(SDL_DISABLE);
}

} // namespace platform::ui
