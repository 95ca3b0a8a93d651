#pragma once

#include "platform/app/Preloader.h"
#include "platform/app/WindowAttributes.h"
#include "platform/system/FrameHooks.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::display {
class Stage;
}

namespace platform::app {

class Window;

// A window was wanted but there is nothing to show it on: SDL found no display and would only have run
// its windowless driver, which nobody asked for, or the window driver asked for by name found none.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application: SDL, the one window, the preloader and the frame loop; the top of the platform. It
// wires the services (input, sound, assets, the save store) when it starts, and they join the loop through
// the frame hooks it implements, so none of them needs to know the application.
//
// One iteration of the loop, windowed and headless alike:
//   1. advance the clock (virtual when headless: 1000/65 ms a frame, accumulated exactly);
//   2. drain SDL events and dispatch them in arrival order (window events, then the event hooks);
//   3. deliver the queued sound completions;
//   4. move the web requests on and send the events of those that ended (net::URLLoader);
//   5. run a requested preload (so the first iteration does it, before any "enterFrame");
//   6. dispatch one "enterFrame" on the stage;
//   7. render the stage into the back buffer (the render hook, or a clear to the stage colour), present;
//   8. sleep out the rest of the frame if the swap did not wait (never headless).
// An exception from steps 2 to 7 goes to Stage::handleError; if it is rethrown it leaves exec.
class Application : public system::FrameHooks {
public:
    using RenderHook = std::function<void(display::Stage& stage)>;

    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* current();

    // Text metadata ("company", "file", ...).
    std::map<std::string, std::string>& meta() { return m_meta; }

    // Headless: SDL's offscreen video and dummy audio, an offscreen back buffer, the virtual clock and
    // no sleeping. Chosen before the window is made; on by default when VANTREL_HEADLESS=1.
    bool headless() const override { return m_headless; }
    void setHeadless(bool headless);

    bool hasWindow() const { return m_window != nullptr; }
    // Initialises SDL (video, audio, joystick), makes the window, its GL context and the stage with
    // Lib::current() as child 0. Throws NoDisplayError when a window is wanted and there is no display,
    // std::runtime_error when SDL or GL cannot start; a second call returns the existing window.
    Window& createWindow(const WindowAttributes& attributes = {});
    Window* window() const { return m_window.get(); }
    Preloader& preloader() { return m_preloader; }

    // Runs the loop until the window closes (0), System::exit is called under an exit hook (its code),
    // or the frame limit is reached (0).
    int exec();
    // exec stops once this many frames have run since the application started; 0 means no limit.
    void setFrameLimit(int frames) { m_frameLimit = frames; }
    // Ends exec after the current iteration with the code.
    void stop(int code);
    std::optional<int> exitCode() const { return m_exitCode; }

    // Runs frames without sleeping; headless they advance the virtual clock by 1000/65 ms each.
    void runFrames(int count);
    // One frame that advances the virtual clock by ms.
    void stepFrame(double ms);
    // Frames run so far.
    int frameCount() const { return m_frameCount; }
    // Headless: one frame in `frames` is drawn; the others run whole, their display list included, but the
    // driver is given nothing to draw. For long runs that look at no pixels. 1, every frame, by default.
    void setDrawEvery(int frames) { m_drawEvery = frames > 1 ? frames : 1; }
    // Whether the last frame reached the driver.
    bool lastFrameDrawn() const { return m_lastFrameDrawn; }

    // --- Hooks ---
    // Called for every SDL event, in the order added, after the window's own handling.
    void addEventHook(EventHook hook) override;
    void setSoundCompletionHook(SoundCompletionHook hook) override {
        m_soundCompletionHook = std::move(hook);
    }
    // Draws the stage into the bound back buffer; without one the frame is cleared to the stage colour.
    void setRenderHook(RenderHook hook) { m_renderHook = std::move(hook); }

    // The GL framebuffer of the back buffer (0 in a window), for the renderer.
    unsigned backBufferFramebuffer() const;

    // Writes the last frame as a PNG file; false (and a log line) on failure.
    bool saveScreenshot(const std::string& path) const;

private:
    // advance65ths: how far a headless frame moves the virtual clock, in 65ths of a ms.
    void iteration(std::int64_t advance65ths);
    void advanceClock(std::int64_t advance65ths);
    void dispatchEvents();
    void deliverSoundCompletions();
    void runPreloader();
    void installServices();
    void dispatchEnterFrame();
    bool renderAndPresent();
    void sleepRestOfFrame(std::uint64_t frameStartTicks, bool swapWaited);
    // Runs a step; an escaping error goes to the stage's error handling.
    template <typename F>
    void guarded(F&& step);
    void pollExit();

    std::map<std::string, std::string> m_meta;
    bool m_headless = false;
    bool m_sdlStarted = false;
    std::unique_ptr<Window> m_window;
    Preloader m_preloader;
    std::vector<EventHook> m_eventHooks;
    SoundCompletionHook m_soundCompletionHook;
    RenderHook m_renderHook;
    int m_frameLimit = 0;
    int m_frameCount = 0;
    int m_drawEvery = 1;
    bool m_lastFrameDrawn = false;
    std::optional<int> m_exitCode;
};

} // namespace platform::app
