/*
 * Drives the input tests by pushing made-up SDL events into the real queue, running the
 * application for a frame and logging what the listeners receive. A pushed event has no effect
 * until frame() handles the queue, and several pushed before it arrive in the same step.
 */
#include "vantrel/input/InputTestSupport.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Multitouch.h"
#include "platform/ui/SdlEvents.h"
#include "runtime/Map.h"

#include <gtest/gtest.h>

namespace test {

using com::vantrel::Engine;
using runtime::Dynamic;

void InputTest::SetUp() {
    EngineTest::SetUp();
    // Drops events left in SDL's process-wide queue, which the first frame would otherwise
    // deliver.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void InputTest::TearDown() {
    platform::ui::Multitouch::setSupportsTouchEvents(false);
    EngineTest::TearDown();
    platform::ui::Joystick::closeAll();
}

void InputTest::push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void InputTest::pushKey(Uint32 type, SDL_Keycode key, Uint8 repeat) {
    push(sdlevents::key(type, key, KMOD_NONE, repeat));
}

void InputTest::pushButton(Uint32 type, Uint8 button, int x, int y) {
    push(sdlevents::button(type, button, x, y));
}

void InputTest::pushMotion(int x, int y, Uint32 state) {
    push(sdlevents::motion(x, y, state));
}

void InputTest::pushWheel(int y) {
    push(sdlevents::wheel(y));
}

void InputTest::pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    push(sdlevents::finger(type, finger, x, y));
}

void InputTest::frame() {
    // The frame's own clock advance is less than a step; the accumulator is topped up to one step.
    engine->acc = Engine::STEP_SIZE + 0.5 - 1000.0 / 65;
    // Makes the clock count from now, so time the test spent since the last frame is not added.
    engine->lastTime = platform::app::Lib::getTimer();
    application->runFrames(1);
}

void InputTest::listenToKey(const std::string& controlName) {
    engine->whenKeyPressedListeners->set(controlName, Dynamic::newArray({recorder(log, controlName)}));
    engine->hasKeyPressedListeners = true;
}

void InputTest::probeSteps(std::function<std::string()> probe) {
    // Appends, so each registered probe logs its own line per step.
    engine->whenUpdatedListeners.push(Dynamic::newFunction([this, probe](runtime::Args) -> Dynamic {
        log.push_back("step " + probe());
        return {};
    }));
}

} // namespace test
