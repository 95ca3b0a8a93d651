/*
 * Opens the SDL window with its GL ES 2.0 context, makes the stage shown in it, and keeps the
 * stage's size and full-screen state in step with what the platform grants. Headless, drawing goes
 * to an offscreen framebuffer that is resized with the stage; otherwise it goes to the window's
 * own framebuffer 0. open must succeed before a frame is bound, cleared or presented. Size changes
 * arrive through resize, applyDisplayState or SDL's window events, and all of them meet in
 * resizeStage. The destructor takes things down in reverse: stage, GL objects, context, window.
 */
#include "platform/app/Window.h"

#include "platform/app/Application.h"
#include "platform/app/GrantedSize.h"
#include "platform/app/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/gl/Context3D.h"
#include "runtime/Trace.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform::app {

// The headless back buffer: a colour texture resized with the stage, in BGRA byte order where the driver
// offers it. It has no depth or stencil buffer: the renderer tests neither, and Mesa's software driver
// shades a colour-only BGRA target on its fast path, several times faster than RGBA with depth and stencil.
// The framebuffer's name never changes, so the renderer can keep it.
struct OffscreenBuffer {
    // 0 means not created. It is also GL's name for the window's own framebuffer, which lets
    // bindBackBuffer and readBackBuffer use this field in both modes.
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLenum format = GL_RGBA;
    int width = 0;
    int height = 0;

    // Needs a current GL context, for the extension query as well as for the new names.
    void create(int w, int h) {
        format = gl::Context3D::hasExtension("GL_EXT_texture_format_BGRA8888") ? GL_BGRA_EXT : GL_RGBA;
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &color);
        resize(w, h);
    }

    // Gives the same texture new storage, so both GL names survive. The texture binding is put
    // back, but the framebuffer is left bound; a caller that cares about that binding saves it, as
    // resizeStage does.
    void resize(int w, int h) {
        // A zero-sized attachment is incomplete; keep at least one pixel.
        width = std::max(1, w);
        height = std::max(1, h);
        GLint previousTexture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        glBindTexture(GL_TEXTURE_2D, color);
        // The default minifying filter wants mipmaps, which this texture has none of, and ES 2.0
        // samples a texture whose sides are not powers of two only with clamped edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // ES 2.0 wants the internal format and the pixel format to be equal, so both come from the
        // same field.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                     nullptr);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE && format != GL_RGBA) {
            // A driver may offer BGRA textures without rendering into them.
            format = GL_RGBA;
            // Recurses at most once: the format is now GL_RGBA, so a second failure falls through
            // to the exception below.
            resize(w, h);
            return;
        }
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("headless back buffer: framebuffer incomplete (status " +
                                     std::to_string(status) + ")");
        }
    }

    // The context that made the names must be current. All fields go back to their defaults
    // afterwards, so a second call does nothing.
    void destroy() {
        if (framebuffer) {
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &color);
        }
        *this = OffscreenBuffer{};
    }
};

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    // True only if the driver accepted a swap interval of 1. present returns it, and the frame
    // loop then skips its own sleep.
    bool vsync = false;
    OffscreenBuffer offscreen;
    // The size to return to when full screen ends.
    int windowedWidth = 0;
    int windowedHeight = 0;
    // The desktop size of the window's display, which full screen asks for; simulated when headless.
    int displayWidth = 1920;
    int displayHeight = 1080;
    // What the platform last reported, and whether our own switch to full screen is on its way.
    bool actualFullscreen = false;
    bool expectFullscreen = false;
};

// Makes no SDL object yet; that is left to open. The size is held to at least one pixel each way,
// so a request for 0 by 0 becomes 1 by 1.
Window::Window(Application& application, const WindowAttributes& attributes)
    : m_application(&application), m_attributes(attributes), m_impl(std::make_unique<Impl>()) {
    m_impl->headless = application.headless();
    m_impl->windowedWidth = std::max(1, attributes.width);
    m_impl->windowedHeight = std::max(1, attributes.height);
}

Window::~Window() {
    // The stage's renderer frees GL objects, so it goes while the context still exists.
    if (m_stage) {
        // The stage is shared and may outlive this window, so its plain pointers back to the
        // window are cleared before the reference is dropped.
        m_stage->setWindow(nullptr, nullptr);
        m_stage->setRenderer(nullptr);
        m_stage->setContext3D(nullptr);
        m_stage.reset();
    }
    if (m_impl->context) {
        // The offscreen names belong to this context, so it is made current before they are
        // deleted, and it is deleted only after them.
        SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
        m_impl->offscreen.destroy();
        SDL_GL_DeleteContext(m_impl->context);
    }
    if (m_impl->window) {
        SDL_DestroyWindow(m_impl->window);
    }
}

void* Window::glContext() const {
    return m_impl->context;
}

bool Window::headless() const {
    return m_impl->headless;
}

std::uint32_t Window::windowId() const {
    return m_impl->window ? SDL_GetWindowID(m_impl->window) : 0;
}

namespace {

void setContextAttributes(const ContextAttributes& context, bool headless, int samples) {
    // SDL keeps these attributes globally and they last from one attempt to the next, so each
    // attempt starts from the defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Headless draws into its own framebuffer, which carries depth and stencil itself.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, !headless && context.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, !headless && context.stencil ? 8 : 0);
    // An antialiasing of 4 asks for one multisample buffer with 4 samples; 0 switches
    // multisampling off altogether.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

} // namespace

// The steps build on each other: the offscreen buffer needs the context, the stage needs the final
// size, and the display state needs the stage. Throws std::runtime_error if no window with a
// context can be had even without multisampling.
void Window::open() {
    const WindowAttributes& a = m_attributes;
    const bool headless = m_impl->headless;
    Uint32 flags = SDL_WINDOW_OPENGL;
    // A headless window takes none of the window-state wishes; its full screen is simulated
    // further down.
    if (!headless) {
        flags |= a.resizable ? SDL_WINDOW_RESIZABLE : 0;
        flags |= a.borderless ? SDL_WINDOW_BORDERLESS : 0;
        flags |= a.alwaysOnTop ? SDL_WINDOW_ALWAYS_ON_TOP : 0;
        flags |= a.hidden ? SDL_WINDOW_HIDDEN : 0;
        flags |= a.maximized ? SDL_WINDOW_MAXIMIZED : 0;
        flags |= a.minimized ? SDL_WINDOW_MINIMIZED : 0;
        flags |= a.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    }
    // Each axis is centred on its own when it has no value, so a given x can go with a centred y.
    const int x = a.x ? *a.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = a.y ? *a.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int samples = headless ? 0 : std::max(0, a.context.antialiasing);

    // Multisampling is a wish: without it the window still opens.
    for (;;) {
        setContextAttributes(a.context, headless, samples);
        m_impl->window =
            SDL_CreateWindow(a.title.c_str(), x, y, m_impl->windowedWidth, m_impl->windowedHeight, flags);
        if (m_impl->window) {
            m_impl->context = SDL_GL_CreateContext(m_impl->window);
            if (m_impl->context) {
                break;
            }
            // The GL attributes already shaped the window when it was created, so a refused
            // context calls for a new window and not just for another try at the context.
            SDL_DestroyWindow(m_impl->window);
            m_impl->window = nullptr;
        }
        // Ends the loop after at most two attempts: the first failure with samples sets them to 0,
        // and a failure at 0 throws.
        if (samples == 0) {
            throw std::runtime_error(std::string("cannot open the window with a GL ES 2.0 context: ") +
                                     SDL_GetError());
        }
        runtime::trace(std::string("window: multisampling refused (") + SDL_GetError() +
                       "), opening without it");
        samples = 0;
    }
    SDL_GL_MakeCurrent(m_impl->window, m_impl->context);

    if (!headless && a.context.vsync) {
        // The swap interval belongs to the current context, so this comes after
        // SDL_GL_MakeCurrent. SDL returns 0 on success.
        m_impl->vsync = SDL_GL_SetSwapInterval(1) == 0;
        if (!m_impl->vsync) {
            runtime::trace(std::string("window: vertical sync refused (") + SDL_GetError() +
                           "), swap interval 0");
            SDL_GL_SetSwapInterval(0);
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Keys come as key events only; text input would also raise IME windows.
    SDL_StopTextInput();

    int width = m_impl->windowedWidth;
    int height = m_impl->windowedHeight;
    if (!headless) {
        // The window granted may differ in size from the one asked for, and the viewport must
        // match the pixels it really has.
        SDL_GL_GetDrawableSize(m_impl->window, &width, &height);
    }
    if (headless) {
        m_impl->offscreen.create(width, height);
    }

    m_stage = std::make_shared<display::Stage>(width, height, a.context.background);
    m_stage->setWindow(this, this);
    if (!headless) {
        SDL_DisplayMode mode{};
        // SDL answers with a negative index on failure; the first display is used then.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(m_impl->window));
        const bool known = SDL_GetDesktopDisplayMode(display, &mode) == 0;
        // An unknown desktop size is recorded as 0 by 0. Headless skips this block and keeps the
        // simulated 1920 by 1080.
        m_impl->displayWidth = known ? mode.w : 0;
        m_impl->displayHeight = known ? mode.h : 0;
    }
    resetFullScreenSize();
    refreshRecord();
    if (a.fullscreen) {
        // In a window SDL has already been given the full-screen flag, and this brings the stage
        // and the records into line with it. Headless no flag was set, so this call is the whole
        // switch.
        applyDisplayState(display::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    }
    bindBackBuffer();
    // The root joins last, so whatever reacts to being added finds the stage's size and display
    // state already set.
    m_stage->addChildAt(Lib::current(), 0);
}

int Window::width() const {
    // Before open there is no stage and the windowed size answers; in full screen the stage's size
    // is the full-screen one.
    return m_stage ? m_stage->stageWidth() : m_impl->windowedWidth;
}

int Window::height() const {
    return m_stage ? m_stage->stageHeight() : m_impl->windowedHeight;
}

void Window::setFrameRate(double fps) {
    // The frame loop divides by this value, so zero, negative and NaN are ignored and the old rate
    // stays.
    if (fps > 0) {
        m_attributes.frameRate = fps;
    }
}

void Window::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    m_impl->windowedWidth = width;
    m_impl->windowedHeight = height;
    m_attributes.width = width;
    m_attributes.height = height;
    if (!m_impl->headless) {
        SDL_SetWindowSize(m_impl->window, width, height);
    }
    // In full screen only the windowed size is remembered. After resize(800, 600) the stage keeps
    // its size until applyDisplayState(NORMAL) brings it to 800 by 600.
    const bool full = m_stage && m_stage->displayState() != display::StageDisplayState::NORMAL;
    if (!full) {
        resizeStage(width, height);
    }
}

void Window::resizeStage(int width, int height) {
    if (!m_stage) {
        return;
    }
    m_stage->setStageSize(width, height);
    // Compared with the same lower limit of one pixel that the buffer applies. Otherwise a stage
    // of width 0 would never match its buffer of width 1 and would reallocate it on each call.
    if (m_impl->headless && m_impl->offscreen.framebuffer &&
        (m_impl->offscreen.width != std::max(1, width) || m_impl->offscreen.height != std::max(1, height))) {
        SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
        GLint previous = 0;
        // The buffer's resize leaves its own framebuffer bound. Restoring the old one keeps a size
        // change in the middle of drawing from redirecting the draws that follow.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        m_impl->offscreen.resize(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
}

void Window::applyDisplayState(display::StageDisplayState state) {
    if (!m_stage) {
        return;
    }
    const bool full = state != display::StageDisplayState::NORMAL;
    // Worked out before the stage's state is overwritten below, because fullScreenShown reads that
    // state. Going from one full-screen state to another is not a switch.
    const bool switching = full != fullScreenShown();
    if (!m_impl->headless) {
        if (SDL_SetWindowFullscreen(m_impl->window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            runtime::trace(std::string("window: cannot switch full screen: ") + SDL_GetError());
            // Nothing has been recorded yet, so after a refusal the stage keeps its old state and
            // size.
            return;
        }
    }
    m_impl->expectFullscreen = full;
    // Recorded as already done, so that the next refreshRecord sees no change and does not fire
    // onFullscreen for a switch made here.
    m_impl->actualFullscreen = full;
    m_fullscreen = full;
    m_stage->setDisplayStateRecord(state);
    // A switch asks for the desktop, and what the platform grants is known only later (handleWindowEvent).
    // Staying in full screen keeps the size granted.
    if (switching) {
        resetFullScreenSize();
    }
    if (full) {
        resizeStage(static_cast<int>(m_stage->fullScreenWidth()),
                    static_cast<int>(m_stage->fullScreenHeight()));
    } else {
        resizeStage(m_impl->windowedWidth, m_impl->windowedHeight);
    }
}

void Window::setSimulatedDisplaySize(int width, int height) {
    // In a window the real display's size counts, so the call is ignored.
    if (!m_impl->headless) {
        return;
    }
    m_impl->displayWidth = std::max(1, width);
    m_impl->displayHeight = std::max(1, height);
    if (m_stage) {
        resetFullScreenSize();
        // A stage already in full screen takes the new size at once, without a RESIZE event.
        if (fullScreenShown()) {
            resizeStage(m_impl->displayWidth, m_impl->displayHeight);
        }
    }
}

void Window::resetFullScreenSize() {
    // Held at 0 before the cast, since a negative number would turn into a huge unsigned one.
    m_stage->setFullScreenSize(static_cast<unsigned>(std::max(0, m_impl->displayWidth)),
                               static_cast<unsigned>(std::max(0, m_impl->displayHeight)));
}

bool Window::fullScreenShown() const {
    // Goes by the stage's state and not by SDL's flags; false as long as there is no stage.
    return m_stage && m_stage->displayState() != display::StageDisplayState::NORMAL;
}

void Window::followSize(int width, int height) {
    // In full screen the size granted is the full-screen size: the layout fits the game into that.
    if (fullScreenShown()) {
        m_stage->setFullScreenSize(static_cast<unsigned>(std::max(0, width)),
                                   static_cast<unsigned>(std::max(0, height)));
    }
    resizeStage(width, height);
    // Sent after the stage has its new size, so that handlers can lay out from the stage itself.
    events::Event resized(events::Event::RESIZE);
    m_stage->dispatchEvent(resized);
}

// Compares the platform's full-screen flag with the last one recorded and reacts to the
// difference. Headless there is no platform to ask, so the recorded value stands and nothing
// changes.
void Window::refreshRecord() {
    bool actual = m_impl->actualFullscreen;
    if (!m_impl->headless) {
        const Uint32 flags = SDL_GetWindowFlags(m_impl->window);
        // SDL's desktop full screen includes this bit, so the test covers both kinds of full
        // screen.
        actual = (flags & SDL_WINDOW_FULLSCREEN) != 0;
        m_minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
    }
    const bool wasFullscreen = m_impl->actualFullscreen;
    m_impl->actualFullscreen = actual;
    m_fullscreen = actual;
    // Fires only for a switch that did not come from applyDisplayState; the stage's display state
    // is left as it is.
    if (actual && !wasFullscreen && !m_impl->expectFullscreen) {
        onFullscreen.dispatch();
    }
    if (!actual && wasFullscreen && m_stage) {
        // Left full screen from outside (the window manager): the stage follows.
        m_stage->setDisplayStateRecord(display::StageDisplayState::NORMAL);
        resetFullScreenSize();
    }
    // The expectation lasts for one refresh; a later entry into full screen counts as coming from
    // outside.
    m_impl->expectFullscreen = false;
}

void Window::handleWindowEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || !m_impl->window ||
        event.window.windowID != SDL_GetWindowID(m_impl->window)) {
        return;
    }
    // Runs before the switch, so the size case already knows whether full screen has ended. If the
    // window manager ended it, the stage is back to NORMAL and the drawable size is used.
    refreshRecord();
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        events::Event activate(events::Event::ACTIVATE);
        m_stage->dispatchEvent(activate);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        events::Event deactivate(events::Event::DEACTIVATE);
        m_stage->dispatchEvent(deactivate);
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int width = event.window.data1;
        int height = event.window.data2;
        // Headless the size in the event is taken as it stands.
        if (!m_impl->headless && fullScreenShown()) {
            detail::grantedSize(m_impl->window, width, height);
        } else if (!m_impl->headless) {
            SDL_GL_GetDrawableSize(m_impl->window, &width, &height);
        }
        followSize(width, height);
        // Returns instead of breaking, because the size has just been read and the check after the
        // switch would only repeat it.
        return;
    }
    case SDL_WINDOWEVENT_RESTORED:
        onRestore.dispatch();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        onMaximize.dispatch();
        break;
    default:
        break;
    }
    // A window manager may grant full screen after SDL's own size event, with no size event of its own
    // passed on (SDL already holds the desktop's size): any later event of the window checks the grant.
    if (!m_impl->headless && fullScreenShown()) {
        int width = 0;
        int height = 0;
        detail::grantedSize(m_impl->window, width, height);
        // Only a real difference is followed; otherwise each focus or move event in full screen
        // would send another RESIZE.
        if (width != m_stage->stageWidth() || height != m_stage->stageHeight()) {
            followSize(width, height);
        }
    }
}

unsigned Window::backBufferFramebuffer() const {
    return m_impl->offscreen.framebuffer;
}

void Window::bindBackBuffer() {
    // Run for each frame, because code in between may have left another context, framebuffer or
    // viewport set. Offscreen and window alike, the viewport covers the whole stage.
    SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
    glBindFramebuffer(GL_FRAMEBUFFER, m_impl->offscreen.framebuffer);
    glViewport(0, 0, m_stage->stageWidth(), m_stage->stageHeight());
}

void Window::clearToStageColor() {
    const std::uint32_t color = m_stage->color();
    // The colour is 0xRRGGBB: 0x336699 gives 0.2, 0.4 and 0.6. Alpha is fixed at 1, so the cleared
    // frame is opaque.
    glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f,
                 1.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    // GL ignores the bits of buffers the framebuffer does not have, so the same call serves the
    // colour-only offscreen buffer.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Returns whether the swap waited for the display, which tells the frame loop not to sleep as
// well.
bool Window::present() {
    if (m_impl->headless) {
        // With nothing presented the driver would keep queueing every frame's draws (a software driver
        // holds their binned commands until a flush), so the frame ends here as a swap would end it.
        glFlush();
        return false;
    }
    if (m_frameCapture) {
        // Read before the swap, since the back buffer's contents are undefined after it.
        m_captured = readBackBuffer();
    }
    SDL_GL_SwapWindow(m_impl->window);
    return m_impl->vsync;
}

FramePixels Window::readFrame() const {
    // A window can give back only what present captured, which is an empty frame if capture was
    // off. The offscreen buffer keeps its pixels and can be read at any time.
    if (!m_impl->headless) {
        return m_captured;
    }
    return readBackBuffer();
}

std::shared_ptr<display::BitmapData> Window::readPixels() const {
    const FramePixels frame = readFrame();
    // An empty frame means that nothing could be read, and the caller gets null for it.
    if (frame.width <= 0 || frame.height <= 0) {
        return nullptr;
    }
    auto bitmap = std::make_shared<display::BitmapData>(frame.width, frame.height, true, 0);
    std::memcpy(bitmap->data(), frame.argb.data(), frame.argb.size() * sizeof(std::uint32_t));
    return bitmap;
}

FramePixels Window::readBackBuffer() const {
    FramePixels frame;
    if (!m_stage || !m_impl->context) {
        // The frame is still 0 by 0 here, which readPixels turns into null.
        return frame;
    }
    SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_impl->offscreen.framebuffer);
    // The offscreen buffer's own size is used because it is at least 1 by 1 even when the stage's
    // is not.
    const int width = m_impl->headless ? m_impl->offscreen.width : m_stage->stageWidth();
    const int height = m_impl->headless ? m_impl->offscreen.height : m_stage->stageHeight();
    // The cast comes first so that the product is worked out in size_t; 1920 by 1080 takes
    // 8,294,400 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // ES 2.0 guarantees this format and type for reading, whichever of the two formats the
    // offscreen texture has.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));

    frame.width = width;
    frame.height = height;
    // GL's row 0 is the bottom one.
    auto straight = display::BitmapData::fromPremultipliedRGBA(rgba.data(), width, height, true);
    // The pixels are copied out, because the temporary bitmap goes away when the method returns.
    frame.argb.assign(straight->data(), straight->data() + static_cast<std::size_t>(width) * height);
    return frame;
}

} // namespace platform::app
