#pragma once

#include "platform/app/FramePixels.h"
#include "platform/app/WindowAttributes.h"
#include "platform/display/StageDisplayState.h"
#include "platform/display/StageWindow.h"
#include "platform/events/Signal.h"

#include <cstdint>
#include <memory>
#include <string>

union SDL_Event;

namespace platform::display {
class Stage;
}

namespace platform::app {

class Application;

// The one window: its SDL window and GL ES 2.0 context, the stage that fills it, and the back buffer
// (the window's framebuffer, or an offscreen framebuffer of the stage size when headless).
class Window : public display::StageWindow {
public:
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Application& application() const { return *m_application; }
    const std::shared_ptr<display::Stage>& stage() const { return m_stage; }
    const WindowAttributes& attributes() const { return m_attributes; }
    const ContextAttributes& context() const { return m_attributes.context; }
    // `context.type`: always "opengles".
    std::string contextType() const { return "opengles"; }
    bool headless() const;
    // The window's GL context (SDL's handle), through which every GL call goes; null before it opens.
    void* glContext() const;
    // SDL's id of the window, for injected window events (SDL_PushEvent).
    std::uint32_t windowId() const;

    // The client size in pixels; the stage follows at once.
    void resize(int width, int height);
    int width() const;
    int height() const;
    const std::string& title() const { return m_attributes.title; }
    double frameRate() const { return m_attributes.frameRate; }
    void setFrameRate(double fps);

    // The window's own record. Setting changes only the record; SDL's flags refresh it on every window
    // event. Full screen itself is switched through the stage's displayState.
    bool fullscreen() const { return m_fullscreen; }
    void setFullscreen(bool value) { m_fullscreen = value; }
    bool minimized() const { return m_minimized; }
    void setMinimized(bool value) { m_minimized = value; }

    events::Signal<> onRestore;
    events::Signal<> onMaximize;
    // A switch to full screen that the stage's displayState did not make.
    events::Signal<> onFullscreen;

    // --- For the stage, the renderer and tests ---
    // Switches full screen synchronously: displayState, the record and the stage size hold on return.
    void applyDisplayState(display::StageDisplayState state) override;
    // The GL framebuffer that stands for the window: 0, or the offscreen one when headless.
    unsigned backBufferFramebuffer() const;
    // Headless full screen is simulated on a display of this size (1920 x 1080 by default). A size event
    // in full screen then stands for the size the platform granted.
    void setSimulatedDisplaySize(int width, int height);
    // The frame last rendered into the back buffer, straight ARGB. Headless it is read at once; in a
    // window only frames captured with setFrameCapture(true) are kept (the swap loses the buffer).
    FramePixels readFrame() const;
    // The same frame as a bitmap; null before the first frame.
    std::shared_ptr<display::BitmapData> readPixels() const override;
    void setFrameCapture(bool enabled) { m_frameCapture = enabled; }
    // Makes the GL context current and binds the back buffer with a viewport of its size.
    void bindBackBuffer();

private:
    friend class Application;
    struct Impl;

    Window(Application& application, const WindowAttributes& attributes);
    void open();
    void handleWindowEvent(const SDL_Event& event);
    void refreshRecord();
    void resizeStage(int width, int height);
    // The stage's full-screen size back to the display's desktop size, what a switch asks for.
    void resetFullScreenSize();
    bool fullScreenShown() const;
    // The window has this size now: the stage follows (and in full screen so does its full-screen size),
    // then hears "resize".
    void followSize(int width, int height);
    // Frame loop step 6, after rendering: capture if asked, then swap (not headless). Returns true when
    // the swap waited for vertical sync.
    bool present();
    // Without a render hook, a frame is the stage colour alone.
    void clearToStageColor();
    FramePixels readBackBuffer() const;

    Application* m_application;
    WindowAttributes m_attributes;
    std::unique_ptr<Impl> m_impl;
    std::shared_ptr<display::Stage> m_stage;
    bool m_fullscreen = false;
    bool m_minimized = false;
    bool m_frameCapture = false;
    FramePixels m_captured;
};

} // namespace platform::app
