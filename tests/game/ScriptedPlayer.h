#pragma once

// A small policy for the dolphin: it keeps under the nearest creature and keeps firing, and steps aside
// from shots coming down on it. Told to stop dodging, it goes for the shots and creatures instead, so the
// run ends.

#include "game/PlayDriver.h"

namespace play {

class ScriptedPlayer {
public:
    // Steers through the driver's keys once a frame while attached.
    void attach(PlayDriver& driver);
    void detach(PlayDriver& driver);
    // One decision: the keys held for the next frame.
    void steer(PlayDriver& driver);

    bool dodging = true;
    bool firing = true;
    SDL_Keycode left = SDLK_LEFT;
    SDL_Keycode right = SDLK_RIGHT;
    SDL_Keycode fire = SDLK_z;
    // Frames steered so far.
    int decisions = 0;

private:
    void release(PlayDriver& driver);
    // The driver's clicks seen so far: after a click the held keys are let go and pressed anew.
    int m_clicks = 0;
};

} // namespace play
