#pragma once

// Internal to the application layer: the size a shown window really has.

struct SDL_Window;

namespace platform::app::detail {

// The window's client size in pixels as its display system holds it. SDL reports the desktop's size as
// soon as it asks for full screen, granted or not; without a window manager an X window keeps its size,
// so on X the server is asked. Elsewhere it is SDL's drawable size.
void grantedSize(SDL_Window* window, int& width, int& height);

} // namespace platform::app::detail
