/*
 * Starts SDL, makes the one window and drives the frame loop until an exit code is set.
 * createWindow picks the drivers, opens the window and installs the services; exec, runFrames and
 * stepFrame each make a default window if there is none and then go through iteration. The work
 * after the clock step runs inside guarded, which hands exceptions to the stage, and between steps
 * a newly set m_exitCode cuts the iteration short. A window must exist before iteration runs,
 * because the steps use m_window unchecked.
 */
#include "platform/app/Application.h"

#include "platform/app/Preloader.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/media/Mixer.h"
#include "platform/net/SharedObject.h"
#include "platform/net/URLLoader.h"
#include "platform/system/System.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/StageInput.h"
#include "platform/utils/Assets.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform::app {

namespace {

Application* liveApplication = nullptr;

// A headless frame is 1000/65 ms: 1000 65ths of a millisecond, so frames last 15 or 16 whole ms.
constexpr std::int64_t frame65ths = 1000;

// Just the exact string "1" counts; "true" or "01" leaves the application windowed.
bool headlessFromEnvironment() {
    const char* flag = std::getenv("VANTREL_HEADLESS");
    return flag && std::strcmp(flag, "1") == 0;
}

// SDL drivers that open no window. SDL falls back to the offscreen one by itself when no display answers.
bool windowless(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A driver named in SDL_VIDEODRIVER (or the hint) was chosen on purpose, a windowless one included.
bool driverRequested() {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // An empty value counts as no request.
    return requested && *requested;
}

} // namespace

Application::Application() : m_headless(headlessFromEnvironment()) {
    liveApplication = this;
    // The save store names its folder after "company" and "file", read when it is first needed.
    net::SharedObject::setApplicationMeta(&m_meta);
}

Application::~Application() {
    // The window is dropped by hand before SDL shuts down. Left to member destruction it would go
    // after SDL_Quit, and its destructor still needs the GL context.
    m_window.reset();
    if (m_sdlStarted) {
        media::Mixer::close();
        ui::Joystick::closeAll();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK);
        SDL_Quit();
    }
    if (m_headless) {
        system::System::useRealClock();
    }
    // A later application may have taken the pointer over; its metadata must then stay registered.
    if (liveApplication == this) {
        liveApplication = nullptr;
        net::SharedObject::setApplicationMeta(nullptr);
    }
}

Application* Application::current() {
    return liveApplication;
}

void Application::setHeadless(bool headless) {
    // Ignored once there is a window, since the SDL drivers, the clock and the window's back
    // buffer were chosen by the old value.
    if (!m_window) {
        m_headless = headless;
    }
}

Window& Application::createWindow(const WindowAttributes& attributes) {
    if (m_window) {
        return *m_window;
    }
    // SDL reads the driver names when a subsystem starts, so they are set before the first
    // SDL_InitSubSystem. The last argument overwrites a value already in the environment.
    if (m_headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The disk driver plays to no device either: it writes the mix to a file, so it may stay.
        const char* audio = std::getenv("SDL_AUDIODRIVER");
        if (!audio || std::strcmp(audio, "disk") != 0) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        system::System::useVirtualClock();
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // With no driver named, a failed start means no display and carries SDL's text. A named
        // window driver gives the same error type below, while headless runs and a named
        // windowless driver end in the plain runtime_error.
        if (!m_headless && !driverRequested()) {
            throw NoDisplayError(std::string("no display found (") + SDL_GetError() + ")");
        }
        // A window driver asked for by name (x11 with no X server) has no display either.
        if (!m_headless && !windowless(SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
            throw NoDisplayError("no display found");
        }
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    // Without this a game started with no display would run unseen until killed.
    if (!m_headless && !driverRequested() && windowless(SDL_GetCurrentVideoDriver())) {
        // m_sdlStarted is still false here and the destructor would skip the shutdown, so video is
        // stopped on the spot.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplayError("no display found");
    }
    // Set before the window is opened, so the destructor shuts SDL down even if opening throws.
    m_sdlStarted = true;
    // The game still runs without sound or joysticks.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        runtime::trace(std::string("no audio: ") + SDL_GetError());
    }
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        runtime::trace(std::string("no joysticks: ") + SDL_GetError());
    }
    auto window = std::unique_ptr<Window>(new Window(*this, attributes));
    window->open();
    // Stored only after open has returned: an exception leaves hasWindow false, and a later call
    // can try again.
    m_window = std::move(window);
    installServices();
    return *m_window;
}

// Input, sound completions and the asset manifests join the frame loop with the window.
void Application::installServices() {
    // The stage is looked up at each call instead of being captured, so the service gets null when
    // there is no window.
    ui::StageInput::install(*this, [this] { return m_window ? m_window->stage().get() : nullptr; });
    media::Mixer::install(*this);
    Preloader::setDefaultLoader(&utils::Assets::runPreloader);
}

unsigned Application::backBufferFramebuffer() const {
    return m_window ? m_window->backBufferFramebuffer() : 0;
}

void Application::addEventHook(EventHook hook) {
    if (hook) {
        m_eventHooks.push_back(std::move(hook));
    }
}

void Application::stop(int code) {
    // The first code wins: after stop(3), the stop(0) of a closing window changes nothing.
    if (!m_exitCode) {
        m_exitCode = code;
    }
}

int Application::exec() {
    if (!m_window) {
        createWindow();
    }
    // A code left from an earlier run is dropped, so at least one iteration runs.
    m_exitCode.reset();
    while (!m_exitCode) {
        iteration(frame65ths);
        // The count includes frames run before exec: with a limit of 100 and 40 frames already
        // run, 60 more follow.
        if (m_frameLimit > 0 && m_frameCount >= m_frameLimit) {
            stop(0);
        }
    }
    return *m_exitCode;
}

void Application::runFrames(int count) {
    if (!m_window) {
        createWindow();
    }
    // If a code was already set when the call began, all the frames run; only a code set during
    // this call ends it early.
    const bool stoppedBefore = m_exitCode.has_value();
    for (int i = 0; i < count; ++i) {
        iteration(frame65ths);
        if (m_exitCode && !stoppedBefore) {
            break;
        }
    }
}

void Application::stepFrame(double ms) {
    if (!m_window) {
        createWindow();
    }
    // The clock counts in 65ths of a millisecond, so 16 ms becomes 1040. A zero, negative or
    // non-finite ms still runs a whole frame, with the clock standing still.
    iteration(std::isfinite(ms) && ms > 0 ? std::llround(ms * 65.0) : 0);
}

template <typename F>
void Application::guarded(F&& step) {
    try {
        step();
    } catch (...) {
        // An exception thrown by handleError itself is not caught here and leaves the loop.
        m_window->stage()->handleError(std::current_exception());
    }
}

void Application::pollExit() {
    if (auto code = system::System::takePendingExit()) {
        stop(*code);
    }
}

void Application::iteration(std::int64_t advance65ths) {
    const std::uint64_t frameStart = SDL_GetTicks64();
    // Lets frames run whole after an earlier stop, as when runFrames follows exec; only a code
    // that appears during this iteration skips its remaining steps.
    const bool stoppedBefore = m_exitCode.has_value();
    auto stopping = [&] {
        pollExit();
        return m_exitCode.has_value() && !stoppedBefore;
    };

    advanceClock(advance65ths);
    dispatchEvents();
    if (stopping()) {
        return;
    }
    guarded([this] { deliverSoundCompletions(); });
    if (stopping()) {
        return;
    }
    guarded([] { net::URLLoader::deliverFinished(); });
    if (stopping()) {
        return;
    }
    guarded([this] { runPreloader(); });
    if (stopping()) {
        return;
    }
    guarded([this] { dispatchEnterFrame(); });
    if (stopping()) {
        return;
    }
    bool swapWaited = false;
    guarded([&] { swapWaited = renderAndPresent(); });
    // Counted even when rendering threw and the stage handled it; an iteration cut short before
    // rendering is not counted.
    ++m_frameCount;
    if (stopping()) {
        return;
    }
    if (!m_headless) {
        sleepRestOfFrame(frameStart, swapWaited);
    }
}

void Application::advanceClock(std::int64_t advance65ths) {
    if (m_headless) {
        system::System::advanceVirtualClock65ths(advance65ths);
    }
}

void Application::dispatchEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            // Only records the code: the queue is still drained to its end, and the iteration
            // stops after that.
            stop(0);
        }
        // Each event on its own: a prevented error in one handler does not drop the rest.
        guarded([&] {
            m_window->handleWindowEvent(event);
            for (const EventHook& hook : m_eventHooks) {
                hook(event);
            }
        });
    }
}

void Application::deliverSoundCompletions() {
    if (m_soundCompletionHook) {
        m_soundCompletionHook();
    }
}

void Application::runPreloader() {
    m_preloader.run();
}

void Application::dispatchEnterFrame() {
    events::Event enterFrame(events::Event::ENTER_FRAME);
    m_window->stage()->dispatchEvent(enterFrame);
}

bool Application::renderAndPresent() {
    // The count is that of the frames before this one, so with m_drawEvery at 3 the frames 0, 3
    // and 6 are drawn. A windowed frame is always drawn.
    m_lastFrameDrawn = !m_headless || m_frameCount % m_drawEvery == 0;
    if (display::Renderer* renderer = m_window->stage()->renderer()) {
        renderer->setDrawing(m_lastFrameDrawn);
    }
    m_window->bindBackBuffer();
    if (m_renderHook) {
        m_renderHook(*m_window->stage());
    } else {
        m_window->clearToStageColor();
    }
    return m_window->present();
}

void Application::sleepRestOfFrame(std::uint64_t frameStartTicks, bool swapWaited) {
    // The swap has already paced the frame; sleeping as well would slow it down.
    if (swapWaited) {
        return;
    }
    const double frameMs = 1000.0 / m_window->frameRate();
    const double spent = static_cast<double>(SDL_GetTicks64() - frameStartTicks);
    if (spent < frameMs) {
        // The cast drops the fraction, so the sleep request is never too long: at 60 frames a
        // second with 5 ms spent, 11.67 becomes 11.
        SDL_Delay(static_cast<Uint32>(frameMs - spent));
    }
}

bool Application::saveScreenshot(const std::string& path) const {
    if (!m_window) {
        runtime::trace("screenshot: there is no window");
        return false;
    }
    // The flag is also false before the first frame has run.
    if (!m_lastFrameDrawn) {
        runtime::trace("screenshot: the last frame was not drawn");
        return false;
    }
    const std::shared_ptr<display::BitmapData> frame = m_window->stage()->readPixels();
    if (!frame) {
        runtime::trace("screenshot: no frame has been rendered yet");
        return false;
    }
    return frame->savePNG(path);
}

} // namespace platform::app
