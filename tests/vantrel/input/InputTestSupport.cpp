#include "vantrel/input/InputTestSupport.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Multitouch.h"
#include "runtime/Map.h"

#include <gtest/gtest.h>

namespace test {

using com::vantrel::Engine;
using runtime::Dynamic;

void InputTest::SetUp() {
    EngineTest::SetUp();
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
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    push(e);
}

void InputTest::pushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

void InputTest::pushMotion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    push(e);
}

void InputTest::pushWheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(e);
}

void InputTest::pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
}

void InputTest::frame() {
    // The frame's own clock advance is less than a step; the accumulator is topped up to one step.
    engine->acc = Engine::STEP_SIZE + 0.5 - 1000.0 / 65;
    engine->lastTime = platform::app::Lib::getTimer();
    application->runFrames(1);
}

void InputTest::listenToKey(const std::string& controlName) {
    engine->whenKeyPressedListeners->set(controlName, Dynamic::newArray({recorder(log, controlName)}));
    engine->hasKeyPressedListeners = true;
}

void InputTest::probeSteps(std::function<std::string()> probe) {
    engine->whenUpdatedListeners.push(Dynamic::newFunction([this, probe](runtime::Args) -> Dynamic {
        log.push_back("step " + probe());
        return {};
    }));
}

} // namespace test
