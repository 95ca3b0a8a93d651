/*
 * Runs the application loop without a visible window and checks what an iteration does: event
 * handling, sound, preloading, the enter-frame event and drawing, plus the ways the loop can end.
 * A test usually adds listeners or hooks, queues SDL events, lets runFrames or exec do the work,
 * and then inspects a log, the stage size or the pixels read back. The clock is virtual, so frame
 * times can be compared exactly. The root container and the exit hook are process-wide, so the
 * fixture resets them around each test.
 */
#include "platform/app/Application.h"

#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/system/System.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;
using events::Event;
using events::makeListener;

namespace {

class HeadlessApp : public ::testing::Test {
protected:
    // The old root container is dropped first, so the new stage gets a fresh one, and headless
    // mode is chosen before the window is made.
    void SetUp() override {
        app::Lib::resetCurrent();
        application = std::make_unique<app::Application>();
        application->setHeadless(true);
        window = &application->createWindow();
        stage = window->stage();
    }
    // The exit hook and a pending exit outlive the application object, so both are cleared here;
    // otherwise the next test could call a hook whose captured variables are gone, or end its loop
    // early. The fixture's share of the stage is released before the application.
    void TearDown() override {
        system::System::setExitHook(nullptr);
        system::System::takePendingExit();
        stage.reset();
        application.reset();
        app::Lib::resetCurrent();
    }
    // This only queues the event. It takes effect when the application next runs an iteration, so
    // a test must call runFrames before checking the result.
    void pushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->windowId();
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }
    // The callbacks capture the test's local variables by reference, so they must not be called
    // once the test body has returned.
    void onStage(std::string_view type, std::function<void(Event&)> fn) {
        stage->addEventListener(type, makeListener(std::move(fn)));
    }

    std::unique_ptr<app::Application> application;
    // Not owned here: it is the address of the window that createWindow returned by reference.
    app::Window* window = nullptr;
    std::shared_ptr<display::Stage> stage;
};

} // namespace

TEST_F(HeadlessApp, WindowDefaultsAndRootContainer) {
    EXPECT_TRUE(application->hasWindow());
    EXPECT_EQ(&application->createWindow(), window); // one window
    EXPECT_EQ(stage->stageWidth(), 320);
    EXPECT_EQ(stage->stageHeight(), 560);
    EXPECT_EQ(stage->color(), 0x000000u);
    EXPECT_EQ(window->title(), "Wobblefin");
    EXPECT_EQ(window->frameRate(), 65);
    EXPECT_EQ(window->contextType(), "opengles");
    // Framebuffer 0 is GL's default one, so a value other than 0 means that frames are drawn into
    // a framebuffer object.
    EXPECT_NE(application->backBufferFramebuffer(), 0u);
    EXPECT_EQ(stage->getChildAt(0), app::Lib::current());
    EXPECT_EQ(app::Lib::current()->stage(), stage.get());
    ASSERT_NE(app::Lib::current()->loaderInfo(), nullptr);
    EXPECT_EQ(stage->window(), window);
}

TEST_F(HeadlessApp, FrameReadBackHasTheClearColour) {
    stage->setColor(0x3366CC);
    application->runFrames(1);
    const app::FramePixels frame = window->readFrame();
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 560);
    // The stage colour has no alpha, and the frame comes back opaque: 0x3366CC is read as
    // 0xFF3366CC. ASSERT stops at the first wrong pixel, which avoids up to 320 * 560 = 179200
    // failure messages.
    for (std::uint32_t pixel : frame.argb) {
        ASSERT_EQ(pixel, 0xFF3366CCu);
    }
    const auto bitmap = stage->readPixels();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 320);
    EXPECT_EQ(bitmap->getPixel32(319, 559), 0xFF3366CCu);
}

TEST_F(HeadlessApp, RenderHookDrawsIntoTheBoundBackBufferAndRowsComeTopFirst) {
    stage->setColor(0x0000FF);
    application->setRenderHook([](display::Stage& s) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<unsigned>(bound), app::Application::current()->backBufferFramebuffer());
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // GL counts rows from the bottom: this scissor is the top quarter of the stage.
        glEnable(GL_SCISSOR_TEST);
        // For a stage 560 high the scissor starts at 560 * 3 / 4 = 420 and is 140 high. Counted
        // from the top these are rows 0 to 139, so row 139 is the last red one and row 140 the
        // first blue one below.
        glScissor(0, s.stageHeight() * 3 / 4, s.stageWidth(), s.stageHeight() / 4);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor test is GL state that outlasts the hook, and left on it would also limit
        // later clears.
        glDisable(GL_SCISSOR_TEST);
    });
    application->runFrames(1);
    const app::FramePixels frame = window->readFrame();
    EXPECT_EQ(frame.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(frame.at(319, 139), 0xFFFF0000u);
    EXPECT_EQ(frame.at(0, 140), 0xFF0000FFu);
    EXPECT_EQ(frame.at(319, 559), 0xFF0000FFu);
}

TEST_F(HeadlessApp, VirtualClockFramesLast15Or16Ms) {
    std::vector<int> times;
    onStage(Event::ENTER_FRAME, [&](Event&) { times.push_back(app::Lib::getTimer()); });
    const double wallStart = system::System::wallClockMs();
    const int start = system::System::getTimer();
    application->runFrames(65);
    ASSERT_EQ(times.size(), 65u);
    int previous = start;
    // A frame lasts 1000 / 65, about 15.38 ms, but the timer counts whole milliseconds. The
    // fraction has to be carried over: 40 frames of 15 ms and 25 of 16 ms make exactly 1000,
    // whereas 65 frames of 15 would give only 975.
    for (int t : times) {
        EXPECT_TRUE(t - previous == 15 || t - previous == 16) << t - previous;
        previous = t;
    }
    EXPECT_EQ(times.back() - start, 1000); // 65 frames of 1000/65 ms, with no drift
    EXPECT_EQ(system::System::wallClockMs() - wallStart, 1000.0);
    // stepFrame advances the same clock by the given time instead of a regular frame, so the next
    // reading is 1000 + 250.
    application->stepFrame(250);
    EXPECT_EQ(times.back() - start, 1250);
}

TEST_F(HeadlessApp, IterationRunsItsStepsInOrder) {
    std::vector<std::string> log;
    // Only the test's own user event is logged, since SDL may have queued others.
    application->addEventHook([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) {
            log.push_back("event");
        }
    });
    application->setSoundCompletionHook([&] { log.push_back("sound"); });
    application->preloader().onProgress.add([&](int, int) { log.push_back("progress"); });
    application->preloader().onComplete.add([&] { log.push_back("complete"); });
    // load only starts the preloader. Its reports come during the next iteration, which is why
    // "event" and "sound" stand before "progress" in the log.
    application->preloader().load();
    onStage(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); });
    application->setRenderHook([&](display::Stage&) { log.push_back("render"); });

    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    application->runFrames(2);
    // The first iteration logs six entries. In the second the event queue holds no user event and
    // the preloader has finished, so only sound, enterFrame and render remain.
    EXPECT_EQ(log, (std::vector<std::string>{"event", "sound", "progress", "complete", "enterFrame", "render",
                                             "sound", "enterFrame", "render"}));
    EXPECT_TRUE(application->preloader().complete());
}

TEST_F(HeadlessApp, PluggedInLoaderReportsProgress) {
    std::vector<std::pair<int, int>> progress;
    application->preloader().addLibraryName("default");
    application->preloader().setLoader([](app::Preloader& p) {
        EXPECT_EQ(p.libraryNames(), std::vector<std::string>{"default"});
        p.reportProgress(100, 400);
        p.reportProgress(400, 400);
    });
    application->preloader().onProgress.add([&](int l, int t) { progress.emplace_back(l, t); });
    application->runFrames(1); // no load() yet: nothing happens
    EXPECT_TRUE(progress.empty());
    application->preloader().load();
    // Two frames are run, yet each report is expected once, so the loader must not be called again
    // in the second.
    application->runFrames(2);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{100, 400}, {400, 400}}));
}

TEST_F(HeadlessApp, UncaughtErrorPreventedKeepsTheLoopRunning) {
    std::string seen;
    int frames = 0;
    // The listener throws in each of the three frames. Counting before the throw shows that the
    // loop came back after each error.
    onStage(Event::ENTER_FRAME, [&](Event&) {
        ++frames;
        throw std::runtime_error("boom");
    });
    app::Lib::current()->loaderInfo()->uncaughtErrorEvents().addEventListener(
        events::UncaughtErrorEvent::UNCAUGHT_ERROR, makeListener<events::UncaughtErrorEvent>([&](auto& e) {
            seen = e.text();
            // Preventing the default marks the error as handled; without this call the exception
            // leaves the loop, as the next test shows.
            e.preventDefault();
        }));
    application->runFrames(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(seen, "boom");
}

TEST_F(HeadlessApp, UncaughtErrorNotPreventedLeavesExec) {
    int heard = 0;
    onStage(Event::ENTER_FRAME, [&](Event&) { throw std::runtime_error("escaped"); });
    app::Lib::current()->loaderInfo()->uncaughtErrorEvents().addEventListener(
        events::UncaughtErrorEvent::UNCAUGHT_ERROR, makeListener([&](Event& e) {
            ++heard;
            EXPECT_TRUE(e.cancelable());
        }));
    // The listener hears the error first, but does not prevent the default, so exec passes on the
    // exception with its type and message intact.
    try {
        application->exec();
        FAIL() << "exec returned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "escaped");
    }
    EXPECT_EQ(heard, 1);
}

TEST_F(HeadlessApp, ExitHookEndsExecWithTheCode) {
    std::vector<int> codes;
    system::System::setExitHook([&](int code) { codes.push_back(code); });
    int frames = 0;
    onStage(Event::ENTER_FRAME, [&](Event&) {
        if (++frames == 3) {
            system::System::exit(7);
        }
    });
    // The exit request in the third frame ends the loop with code 7. The hook receives that code
    // once, and no fourth frame is run.
    EXPECT_EQ(application->exec(), 7);
    EXPECT_EQ(codes, std::vector<int>{7});
    EXPECT_EQ(frames, 3);
}

TEST_F(HeadlessApp, QuitEventAndFrameLimitEndExecWithZero) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(application->exec(), 0);

    // The frame count goes on from the first exec call and the limit is compared with that total,
    // so the limit is set relative to the present count. It also shows that exec can be started
    // again after a quit.
    const int before = application->frameCount();
    application->setFrameLimit(before + 4);
    EXPECT_EQ(application->exec(), 0);
    EXPECT_EQ(application->frameCount(), before + 4);
}

TEST_F(HeadlessApp, FullScreenIsSynchronousOnASimulatedDisplay) {
    window->setSimulatedDisplaySize(1024, 768);
    EXPECT_EQ(stage->fullScreenWidth(), 1024u);
    EXPECT_EQ(stage->fullScreenHeight(), 768u);
    int fullscreenSignals = 0;
    window->onFullscreen.add([&] { ++fullscreenSignals; });

    // No frame is run between the switch and the checks, so the new stage size has to be in place
    // when setDisplayState returns.
    stage->setDisplayState(display::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(stage->displayState(), display::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(stage->stageWidth(), 1024);
    EXPECT_EQ(stage->stageHeight(), 768);
    // The pixels belong to a drawn frame, so one is run before the new width is looked for there.
    application->runFrames(1);
    EXPECT_EQ(window->readFrame().width, 1024);
    EXPECT_EQ(fullscreenSignals, 0); // displayState made this switch

    stage->setDisplayState(display::StageDisplayState::NORMAL);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(stage->stageWidth(), 320);
    EXPECT_EQ(stage->stageHeight(), 560);
    application->runFrames(1);
    EXPECT_EQ(window->readFrame().height, 560);
}

// Headless, a size event in full screen stands for what the platform granted: a window manager that grants
// less than the desktop, or none at all, where the window keeps its own size.
TEST_F(HeadlessApp, FullScreenTakesTheSizeThePlatformGranted) {
    window->setSimulatedDisplaySize(1024, 768);
    int resizes = 0;
    onStage(Event::RESIZE, [&](Event&) { ++resizes; });
    stage->setDisplayState(display::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    // The switch asked for 1024 x 768; this event reports that only 320 x 560 was given.
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 560);
    application->runFrames(1);
    // The counter was added before the switch, so the switch and the granted size together cause a
    // single RESIZE.
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage->fullScreenWidth(), 320u);
    EXPECT_EQ(stage->fullScreenHeight(), 560u);
    EXPECT_EQ(stage->stageWidth(), 320);
    EXPECT_EQ(window->readFrame().height, 560);

    // The layout asks again for the state it is in: the grant stays.
    stage->setDisplayState(display::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(stage->fullScreenWidth(), 320u);
    EXPECT_EQ(stage->stageHeight(), 560);

    // Back in a window the full-screen size is the desktop's again, as before any switch, and a window's
    // own size event leaves it so.
    stage->setDisplayState(display::StageDisplayState::NORMAL);
    // The same kind of event in a normal window changes only the stage size. If it were taken as a
    // grant, fullScreenWidth would become 200.
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 300);
    application->runFrames(1);
    EXPECT_EQ(stage->fullScreenWidth(), 1024u);
    EXPECT_EQ(stage->fullScreenHeight(), 768u);
    EXPECT_EQ(stage->stageWidth(), 200);

    // The next switch asks for the desktop again.
    stage->setDisplayState(display::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(stage->stageWidth(), 1024);
    EXPECT_EQ(stage->stageHeight(), 768);
}

TEST_F(HeadlessApp, WindowEventsBecomeStageEvents) {
    std::vector<std::string> log;
    for (auto type : {Event::ACTIVATE, Event::DEACTIVATE, Event::RESIZE}) {
        onStage(type, [&log](Event& e) { log.push_back(e.type()); });
    }
    window->onRestore.add([&] { log.push_back("onRestore"); });
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 200, 300);
    // One iteration empties the whole queue, in the order of pushing, so the four reactions appear
    // in that order in the log.
    application->runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "onRestore", "resize"}));
    EXPECT_EQ(stage->stageWidth(), 200);
    EXPECT_EQ(stage->stageHeight(), 300);
    EXPECT_EQ(window->readFrame().width, 200);
}

TEST_F(HeadlessApp, ResizeChangesTheStageAtOnce) {
    window->resize(160, 280);
    EXPECT_EQ(stage->stageWidth(), 160);
    EXPECT_EQ(stage->stageHeight(), 280);
    // The stage has its new size already, but the frame read back needs a drawing pass at that
    // size.
    application->runFrames(1);
    const app::FramePixels frame = window->readFrame();
    EXPECT_EQ(frame.width, 160);
    EXPECT_EQ(frame.height, 280);
}
