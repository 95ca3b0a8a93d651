#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageDisplayState.h"
#include "platform/display/StageScaleMode.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace platform::app {
class Window;
}
namespace platform::gl {
class Context3D;
}

namespace platform::display {

class BitmapData;
class Renderer;
class StageWindow;

// The root of the display list: the window's drawable area. Its children are Lib.current, then the
// overlays. Input, focus, resize and frame events are dispatched on it.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height, std::uint32_t color = 0x000000);
    ~Stage() override;

    // The drawable size in pixels.
    int stageWidth() const { return m_stageWidth; }
    int stageHeight() const { return m_stageHeight; }
    // 0xRRGGBB: the clear colour.
    std::uint32_t color() const { return m_color; }
    void setColor(std::uint32_t color) { m_color = color & 0xFFFFFF; }

    // Synchronous: on return displayState, the window's record and the stage size hold the new state.
    StageDisplayState displayState() const { return m_displayState; }
    void setDisplayState(StageDisplayState state);
    // The size full screen has: the desktop size of the window's display, known before any switch, until
    // the platform reports the size it granted (a window manager may grant less; without one the window
    // keeps its own size).
    unsigned fullScreenWidth() const { return m_fullScreenWidth; }
    unsigned fullScreenHeight() const { return m_fullScreenHeight; }

    StageAlign align() const { return m_align; }
    void setAlign(StageAlign align) { m_align = align; }
    StageScaleMode scaleMode() const { return m_scaleMode; }
    void setScaleMode(StageScaleMode mode) { m_scaleMode = mode; }
    // No fixed logical size is ever kept: the engine does its own scaling.
    void setLogicalSize(int /*width*/, int /*height*/) {}

    // Stored only; null when the object is gone.
    std::shared_ptr<DisplayObject> focus() const { return m_focus.lock(); }
    void setFocus(const std::shared_ptr<DisplayObject>& object) { m_focus = object; }

    // The last pointer position in window pixels, updated before each mouse event.
    double mouseX() const { return m_mouseX; }
    double mouseY() const { return m_mouseY; }

    // Null for a stage without a window (tests). Only handed on: the stage itself asks its window
    // through StageWindow.
    app::Window* window() const { return m_window; }
    // The render context and renderer, plugged in by the display module once the GL context exists.
    gl::Context3D* context3D() const { return m_context3D.get(); }
    Renderer* renderer() const { return m_renderer.get(); }
    void setContext3D(std::shared_ptr<gl::Context3D> context) { m_context3D = std::move(context); }
    void setRenderer(std::shared_ptr<Renderer> renderer) { m_renderer = std::move(renderer); }

    // The last presented frame as straight-ARGB pixels; null without a window or before the first frame.
    std::shared_ptr<BitmapData> readPixels() const;

    // An error escaped a handler: dispatches a cancelable "uncaughtError" on
    // Root::current()->loaderInfo()->uncaughtErrorEvents(), then rethrows unless a listener prevented it.
    void handleError(std::exception_ptr error);

    // --- Kept up to date by the window ---
    // The window and what the stage asks of it: one object, seen as the type callers above know and as
    // the interface this floor knows.
    void setWindow(app::Window* window, StageWindow* host) {
        m_window = window;
        m_host = host;
    }
    void setStageSize(int width, int height);
    void setDisplayStateRecord(StageDisplayState state) { m_displayState = state; }
    void setFullScreenSize(unsigned width, unsigned height);
    void setMousePosition(double x, double y);

private:
    int m_stageWidth;
    int m_stageHeight;
    std::uint32_t m_color;
    StageDisplayState m_displayState = StageDisplayState::NORMAL;
    unsigned m_fullScreenWidth = 0;
    unsigned m_fullScreenHeight = 0;
    StageAlign m_align = StageAlign::TOP_LEFT;
    StageScaleMode m_scaleMode = StageScaleMode::NO_SCALE;
    std::weak_ptr<DisplayObject> m_focus;
    double m_mouseX = 0;
    double m_mouseY = 0;
    app::Window* m_window = nullptr;
    StageWindow* m_host = nullptr;
    std::shared_ptr<gl::Context3D> m_context3D;
    std::shared_ptr<Renderer> m_renderer;
};

} // namespace platform::display
