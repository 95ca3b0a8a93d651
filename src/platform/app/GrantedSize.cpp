#include "platform/app/GrantedSize.h"

// Xlib comes in with SDL's window-system header; it stays in this file, away from the window's code.
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::app::detail {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL loads Xlib at run time rather than linking it; the same library is looked up here.
using GetWindowAttributes = Status (*)(Display*, ::Window, XWindowAttributes*);

GetWindowAttributes xGetWindowAttributes() {
    static const GetWindowAttributes function = [] {
        void* library = SDL_LoadObject("libX11.so.6");
        return library
                   ? reinterpret_cast<GetWindowAttributes>(SDL_LoadFunction(library, "XGetWindowAttributes"))
                   : nullptr;
    }();
    return function;
}

bool x11Size(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const GetWindowAttributes get = xGetWindowAttributes();
    XWindowAttributes attributes{};
    if (!get || !get(info.info.x11.display, info.info.x11.window, &attributes)) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}
#else
bool x11Size(SDL_Window*, int&, int&) {
    return false;
}
#endif

} // namespace

void grantedSize(SDL_Window* window, int& width, int& height) {
    if (!x11Size(window, width, height)) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
}

} // namespace platform::app::detail
