#pragma once

#include "vantrel/EngineTestSupport.h"

#include <SDL.h>
#include <string>
#include <vector>

namespace test {

// The engine started headless, with SDL events pushed into its queue reaching the input state through
// the frame loop, and a log of what each fixed step saw.
class InputTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    void push(SDL_Event event);
    void pushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0);
    void pushButton(Uint32 type, Uint8 button, int x, int y);
    void pushMotion(int x, int y, Uint32 state = 0);
    void pushWheel(int y);
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y);
    // One frame of exactly one fixed step.
    void frame();

    // Key listeners for the control, logging "<name>:<pressed>,<released>".
    void listenToKey(const std::string& controlName);
    // Each step logs what `probe` gives (run from the scene's per-step listeners, after the key poll).
    void probeSteps(std::function<std::string()> probe);

    std::vector<std::string> log;
};

} // namespace test
